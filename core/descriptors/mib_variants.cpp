/*
 * Holds the fixed table of product codes that have an SNMP MIB and answers lookups into it. Each
 * row says where the read objects come from and whether the write page yields read-write objects.
 * The generator consults it before reading any project file.
 */
#include "descriptors/mib_variants.h"

namespace braidor::descriptors {
namespace {

constexpr MibVariant kRows[] = {
    {15, MibReadSource::snmp_table, true}, {16, MibReadSource::snmp_table, true},
    {17, MibReadSource::snmp_table, true}, {18, MibReadSource::snmp_table, true},
    {19, MibReadSource::snmp_table, true}, {20, MibReadSource::snmp_table, true},
    // The M-Bus agent accepts no writes.
    {21, MibReadSource::mbus_network_or_snmp_table, false},
    {30, MibReadSource::snmp_table, true}, {32, MibReadSource::snmp_table, true},
    {33, MibReadSource::snmp_table, true}, {34, MibReadSource::snmp_table, true},
    {35, MibReadSource::snmp_table, true}, {37, MibReadSource::snmp_table, true},
    {1018, MibReadSource::snmp_table, true},
};

}  // namespace

// Linear scan in table order; a code not in the table gives nullptr.
const MibVariant* mib_variant(int product_code) {
    for (const MibVariant& row : kRows)
        if (row.product_code == product_code) return &row;
    return nullptr;
}

std::span<const MibVariant> mib_variants() { return kRows; }

}  // namespace braidor::descriptors
