#pragma once
// The main window's PROFIBUS GSD step: the byte counts are read from the parameter file
// first, then the file is asked for and written (see DescriptionFileStep).

#include "descriptors/description_file_step.h"

namespace braidor::ui {

class GsdStep : public DescriptionFileStep {
    Q_OBJECT
public:
    GsdStep(app::Session& session, QWidget* window);
};

}  // namespace braidor::ui
