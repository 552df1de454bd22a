#pragma once
// The TABLE argument of the table commands: a grid of one of the variant's
// tables, by name ("modbus-read").

#include <optional>
#include <string>

#include "command.h"
#include "tables/table_registry.h"

namespace braidor::cli {

// The grid named name; prints the variant's grid names and returns nothing
// when there is no such grid.
std::optional<tables::GridRef> grid_argument(CliContext& ctx, const std::string& name);

}  // namespace braidor::cli
