#pragma once
// Recording a version of the active configuration after a window's save
// succeeded (project/history.h); a damaged history, started anew, or a
// version that could not be recorded is said in a warning.

#include <string>

#include "app/session.h"
#include "project/history.h"

class QWidget;

namespace braidor::ui {

void record_saved(QWidget* parent, const app::Session& session, const std::string& source,
                  project::VersionKind kind = project::VersionKind::save);

}  // namespace braidor::ui
