#pragma once
// The main window's SNMP MIB step: the objects are read from the project's tables
// first, then the file is asked for and written (see DescriptionFileStep).

#include "descriptors/description_file_step.h"

namespace braidor::ui {

class MibStep : public DescriptionFileStep {
    Q_OBJECT
public:
    MibStep(app::Session& session, QWidget* window);
};

}  // namespace braidor::ui
