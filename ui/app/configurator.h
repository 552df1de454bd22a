#pragma once
// The configurator's life from a constructed QApplication to the end of its
// message loop: the main window first, centred on the screen, then the loop.

#include "app/session.h"

namespace braidor::ui {

// Shows the main window of the session's variant and runs the message loop;
// returns the loop's exit code.
int run_configurator(app::Session& session);

}  // namespace braidor::ui
