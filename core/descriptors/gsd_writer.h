#pragma once
// The GSD template shared by the PROFIBUS DP slave variants: the variant's
// row (gsd_variants.h) and the slave's byte counts fill it in, line by line,
// lines ending in CR LF, plain ASCII text. The slave is modular: its input
// and output bytes are cut into modules of at most 64 bytes, one per slot.

#include <cstdint>
#include <string>
#include <vector>

#include "descriptors/gsd_variants.h"

namespace braidor::descriptors {

// The most input bytes, and the most output bytes, that a DP slave exchanges.
inline constexpr std::int64_t kGsdMaxBytes = 244;
// The most bytes that one module carries.
inline constexpr std::int64_t kGsdModuleBytes = 64;

struct GsdValues {
    std::int64_t input = 0;   // slave to master, 0 to kGsdMaxBytes
    std::int64_t output = 0;  // master to slave, 0 to kGsdMaxBytes
};

struct GsdModule {
    int number = 0;  // from 1, inputs first; also the slot
    bool input = true;
    std::int64_t length = 0;  // 1 to kGsdModuleBytes
};

// The modules of the byte counts: ceil(input / 64) input modules, then
// ceil(output / 64) output modules, each full but the last of its direction.
std::vector<GsdModule> gsd_modules(const GsdValues& values);

// The whole file. The byte counts must lie within 0 to kGsdMaxBytes.
std::string gsd_document(const GsdVariant& variant, const GsdValues& values);

}  // namespace braidor::descriptors
