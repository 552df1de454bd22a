#pragma once
// The check on OK of the windows that are not grid tables (the CAN frame
// info and the DeviceNet offsets), run over a project's files as those
// windows would find them: problems reading them, then their own check.

#include "common/result.h"

namespace braidor::app {
class ProjectFiles;
class UiTextTable;
}  // namespace braidor::app

namespace braidor::tables {

Status check_detail_files(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts);

}  // namespace braidor::tables
