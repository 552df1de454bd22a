#pragma once
// Waiting for an external program while the window stays alive: a modal
// busy indicator with the elapsed time, repainted while the program runs.

#include <chrono>

#include "app/program_runner.h"

class QWidget;

namespace braidor::ui {

// Starts the program through runner on a worker thread and shows the busy
// indicator until it ends or `limit` has passed.
app::ProgramEnd await_program_with_busy_indicator(QWidget* parent, app::ProgramRunner& runner,
                                                   const app::ProgramStart& start,
                                                   std::chrono::milliseconds limit);

}  // namespace braidor::ui
