/*
 * Finds the identity row of a product code by a linear scan of a fixed table, giving nullptr for
 * codes not listed. Two codes share file name and description but differ in product number and
 * order code.
 */
#include "descriptors/eds_variants.h"

namespace braidor::descriptors {
namespace {

constexpr EdsVariant kRows[] = {
    {8, "PROFINET_CANopen.eds", "Converter PROFINET / CANopen", 3136, "GW-3136"},
    {24, "PROFINET_CANopen.eds", "Converter PROFINET / CANopen", 3123, "GW-3123"},
    {33, "CANopen_SNMP_Agent.eds", "Converter CANopen / SNMP Agent", 3105, "GW-3105"},
};

}  // namespace

const EdsVariant* eds_variant(int product_code) {
    for (const EdsVariant& row : kRows)
        if (row.product_code == product_code) return &row;
    return nullptr;
}

std::span<const EdsVariant> eds_variants() { return kRows; }

}  // namespace braidor::descriptors
