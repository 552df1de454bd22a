#pragma once
// The check of a project's M-Bus network as a whole, made before the network
// is accepted (command line, compile): the file must be read whole, and the
// bytes its data map uses must fit the data area.

#include <filesystem>
#include <string>

#include "common/result.h"
#include "mbus/network_budget.h"
#include "mbus/network_file.h"

namespace braidor::mbus {

struct ProjectNetworkCheck {
    Status status;        // a failure names what was not read or the limit passed
    std::string warning;  // a warning that does not stop the save (UI text 860)
    int bytes_used = 1;
};

ProjectNetworkCheck check_project_network(const std::filesystem::path& network_file,
                                          const std::filesystem::path& parameter_file, int product_code,
                                          const app::UiTextTable& texts);

}  // namespace braidor::mbus
