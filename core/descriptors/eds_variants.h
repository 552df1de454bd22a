#pragma once
// What each CANopen node variant puts into the identity lines of its EDS
// file. One row per product code; one writer (eds_writer.h) reads them.

#include <span>
#include <string_view>

namespace braidor::descriptors {

inline constexpr std::string_view kEdsVendorName = "Quorvane";

struct EdsVariant {
    int product_code = -1;
    std::string_view file_name;    // FileName= (whatever name the user chose)
    std::string_view description;  // Description= and ProductName=
    int product_number = 0;        // ProductNumber=
    std::string_view order_code;   // OrderCode=
};

// The row of a product code, or nullptr for a variant without an EDS file.
const EdsVariant* eds_variant(int product_code);
std::span<const EdsVariant> eds_variants();

}  // namespace braidor::descriptors
