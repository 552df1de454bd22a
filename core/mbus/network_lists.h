#pragma once
// The item texts of the network editor's lists, in stored-index order: the
// value a node or variable stores is the position in its list.

#include <span>
#include <string_view>

namespace braidor::mbus {

std::span<const std::string_view> type_names();            // Type of Data, 26 entries
std::span<const std::string_view> vife_names();            // VIFE, 126 entries, 0 "Not Selected"
std::span<const std::string_view> function_field_names();  // Function Field
std::span<const std::string_view> dimension_names();       // Dimension (bit)
std::span<const std::string_view> post_operation_names();  // Post Operation
std::span<const std::string_view> unit_names();            // Unit 0..10
std::span<const std::string_view> ident_swap_names();      // byte order of the identification number
std::span<const std::string_view> variable_list_names();   // By Type, By Position

}  // namespace braidor::mbus
