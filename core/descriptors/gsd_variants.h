#pragma once
// What each PROFIBUS DP slave variant puts into its GSD file: its identity
// and which parameter keys give the slave's input and output byte counts.
// One row per product code; one writer (gsd_writer.h) reads them.

#include <span>
#include <string_view>

namespace braidor::descriptors {

inline constexpr std::string_view kGsdVendorName = "Quorvane";

// A byte count of the slave: the parameter key that holds it and the UI text
// that the Set Communication window shows when it is out of range.
struct GsdByteCount {
    const char* key = nullptr;
    int range_text = -1;
};

struct GsdVariant {
    int product_code = -1;
    std::string_view description;   // the converter, in the banner and Info_Text
    std::string_view model;         // Model_Name, OrderNumber and the family path
    std::string_view order_number;  // of the banner
    std::string_view ident_number;  // Ident_Number as written
    GsdByteCount input;             // slave to master
    GsdByteCount output;            // master to slave
};

// The row of a product code, or nullptr for a variant without a GSD file.
const GsdVariant* gsd_variant(int product_code);
std::span<const GsdVariant> gsd_variants();

}  // namespace braidor::descriptors
