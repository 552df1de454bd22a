#pragma once
// The operations of the update job file as rows of data: when an operation
// is present, which file it writes where, and its control values. Values that
// differ between product codes are lists of (codes, value) choices.

#include <span>
#include <string_view>

namespace braidor::update {

// The tick box that brings an operation in; it also gives the bank type,
// the CSS write flag and the read-back box.
enum class Box { firmware, configuration };

// The folder of the file: firmware images in MASTER, bank files in bin.
enum class FileFolder { master, bin };

// Ope_GoToApp_After: "0" when the configuration box is ticked, else "1"; or
// the value chosen by product code.
enum class GoToApp { before_configuration, by_code };

// Which child elements an operation has, in order.
enum class OperationLayout {
    full,                  // every child element
    no_internal_data,      // without Ope_Write_Internal_Data and the WID elements
    from_file_name,        // starting at Ope_FileName
};

// A value for the product codes listed; an empty list matches every code
// (the last choice of a list, as the default).
struct CodeValue {
    std::span<const int> codes;
    std::string_view value;
};
using CodeChoice = std::span<const CodeValue>;

struct OperationKind {
    std::string_view name;            // for people reading the table
    Box box;
    std::span<const int> only_codes;  // present only for these codes; empty: every code
    std::span<const int> never_codes; // never present for these codes
    FileFolder folder;
    CodeChoice file;                  // bank file name, or the firmware suffix in MASTER
    std::span<const int> fixed_map_codes;  // "_FixMap" firmware unless the SNMP map type is 1
    CodeChoice start_address;
    std::string_view css_address;
    std::string_view css_command;
    std::string_view wid_address;
    std::string_view wid_command;
    std::string_view wid_data;
    GoToApp go_to_app;
    CodeChoice go_to_app_value;       // for GoToApp::by_code
    OperationLayout layout = OperationLayout::full;
};

// The operation tables of the three job-file builders and of the third
// processor of the STM32 variant.
std::span<const OperationKind> common_operations();
std::span<const OperationKind> mbus_operations();
std::span<const OperationKind> ethernet_operations();
std::span<const OperationKind> third_processor_operations();

// The value of a choice for a product code (empty when nothing matches).
std::string_view choose(CodeChoice choice, int product_code);
bool contains(std::span<const int> codes, int product_code);

}  // namespace braidor::update
