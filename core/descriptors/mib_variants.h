#pragma once
// What each SNMP agent variant puts into its MIB module: which objects its
// agent publishes beside the fixed tree. One row per product code; one
// writer (mib_writer.h) reads them.

#include <span>

namespace braidor::descriptors {

// Where the objects of the data read from the field side come from.
enum class MibReadSource {
    snmp_table,  // the read page of the SNMP access table (SNMP_Trap.xml)
    // The read page when the SNMP map is variable, else the items that the
    // M-Bus network publishes (its SNMP access grid).
    mbus_network_or_snmp_table,
};

struct MibVariant {
    int product_code = -1;
    MibReadSource read_source = MibReadSource::snmp_table;
    bool write_objects = true;  // the write page gives read-write objects
};

// The row of a product code, or nullptr for a variant without a MIB.
const MibVariant* mib_variant(int product_code);
std::span<const MibVariant> mib_variants();

}  // namespace braidor::descriptors
