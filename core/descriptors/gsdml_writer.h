#pragma once
// The GSDML template shared by every PROFINET variant: the variant's row
// (gsdml_variants.h) and the generation values fill it in, line by line,
// lines ending in CR LF, UTF-8 bytes (with a byte-order mark where the
// variant has one).

#include <string>

#include "common/result.h"
#include "descriptors/gsdml_values.h"
#include "descriptors/gsdml_variants.h"

namespace braidor::descriptors {

// The most input and output bytes the device access point takes.
struct GsdmlLimits {
    int max_input = 0;
    int max_output = 0;
};
GsdmlLimits gsdml_limits(const GsdmlVariant& variant);

// Data bytes that one module carries at most when lengths are split over two.
inline constexpr int kGsdmlModuleBytes = 1024;

// The whole file. Lengths outside 0 to the device's maximum are refused (a
// variant with a second module takes a length of 0 or less as "no data").
Result<std::string> gsdml_document(const GsdmlVariant& variant, const GsdmlValues& values);

}  // namespace braidor::descriptors
