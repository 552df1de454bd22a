#pragma once
// The main window's EDS File step: the PDO and SDO server tables are read
// first, then the file is asked for and written (see DescriptionFileStep).

#include "descriptors/description_file_step.h"

namespace braidor::ui {

class EdsStep : public DescriptionFileStep {
    Q_OBJECT
public:
    EdsStep(app::Session& session, QWidget* window);
};

}  // namespace braidor::ui
