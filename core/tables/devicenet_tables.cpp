/*
 * Describes the DeviceNet network table, whose row elements under DNET_Net hold an ID, NB_IN,
 * NB_OUT, two reset check boxes and a mnemonic. The ID is checked against 0 to 63 and each size
 * against 0 to 65535.
 */
#include "tables/devicenet_tables.h"

#include "tables/column_builders.h"

namespace braidor::tables {
namespace {

using namespace columns;

constexpr VersionOverride kVersions[] = {{{}, "1.103"}};

constexpr ColumnDescriptor kNetworkColumns[] = {
    text(553, "ID", integer(0, 63, 558)),
    text(554, "NB_IN", integer(0, 65535, 559)),
    text(555, "NB_OUT", integer(0, 65535, 560)),
    check_box(955, "Reset_DeviceNet", "N"),
    check_box(956, "Reset_PROFINET", "N"),
    text(556, "Mnemonic"),
};
constexpr GridDescriptor kGrids[] = {
    {"devicenet-network", {}, "ACG_DNet", -1, 64, 0, -1, 557, 561, kNetworkColumns, {}, 552},
};

// The window width is fixed and does not depend on the context.
int width(const TableContext&) { return 784; }

const TableDescriptor kNetwork{"devicenet-network", "DNET_Net", "row", kGrids, kVersions, nullptr, width,
                               WindowLayout{"TFDNet", 546, 547, 548, 549, 550, 551, -1, -1, true, 337}};

}  // namespace

const TableDescriptor& devicenet_network_table() { return kNetwork; }

}  // namespace braidor::tables
