#pragma once
// Which converter model a start of the configurator works for: the one asked
// for with --product N, else the one last used in this program folder, else
// the user chooses (the build's product code preselected).

#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "common/result.h"

namespace braidor::app {

// The value of "--product N" or "--product=N" among the program's arguments:
// nothing when the option is absent; refused when its value is missing or no
// product code of the variant table.
Result<std::optional<int>> product_option(const std::vector<std::string>& arguments);

// "--product takes a product code, not "x""
std::string product_option_refusal(const std::string& value);

// The model of a start: the asked one, else the remembered one when the
// variant table still knows it; nothing: the user chooses.
std::optional<int> start_model(std::optional<int> asked, const Settings& settings);

}  // namespace braidor::app
