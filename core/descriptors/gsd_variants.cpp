/*
 * Holds the fixed table of product codes that have a GSD file and finds a code in it by linear
 * search, returning a pointer into the static table or nullptr.
 */
#include "descriptors/gsd_variants.h"

namespace braidor::descriptors {
namespace {

constexpr GsdByteCount kNbIn{"PROFIBUS_SLAVE_NB_IN", 173};
constexpr GsdByteCount kNbOut{"PROFIBUS_SLAVE_NB_OUT", 174};

// The second row takes its input count from the _OUT key and its output count from the _IN key,
// the reverse of the first row.
constexpr GsdVariant kRows[] = {
    {3, "PROFINET / PROFIBUS Slave - Converter", "GW-3134", "GW-3134-R1", "0xB7C4", kNbIn, kNbOut},
    {23, "PROFIBUS Slave / SNMP Agent - Converter", "GW-3113", "GW-3113-R1", "0xB7C9", kNbOut, kNbIn},
};

}  // namespace

const GsdVariant* gsd_variant(int product_code) {
    for (const GsdVariant& row : kRows)
        if (row.product_code == product_code) return &row;
    return nullptr;
}

std::span<const GsdVariant> gsd_variants() { return kRows; }

}  // namespace braidor::descriptors
