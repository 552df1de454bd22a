#pragma once
// The main window's table steps: every table of the variant in the table
// registry opens its grid window from its step button. The window is created
// on first use and reused.

namespace braidor::ui {

class TFBraidoreFirmWare;

void add_table_steps(TFBraidoreFirmWare& main_window);

}  // namespace braidor::ui
