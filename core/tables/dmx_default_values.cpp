/*
 * Describes the DMX default values table: one grid of Default_Value and Mnemonic columns whose row
 * count is bounded by the channels limit. prepare sets that limit from the parameter file before
 * the window is shown. It picks the PROFINET size that holds the channel count according to
 * DMX_TYPE.
 */
#include "tables/dmx_default_values.h"

#include "common/text.h"
#include "params/parameter_document.h"
#include "tables/column_builders.h"
#include "tables/modbus_request_rules.h"
#include "tables/table_model.h"

namespace braidor::tables {
namespace {

using namespace columns;

constexpr int kCodes22[] = {22};
constexpr int kCodes29[] = {29};
constexpr VersionOverride kVersions[] = {{kCodes22, "1.002"}, {kCodes29, "1.000"}};

constexpr ColumnDescriptor default_value() {
    ColumnDescriptor c = optional_text(946, "Default_Value", "0", integer(0, 255, 949));
    c.empty_value = "0";
    return c;
}

constexpr ColumnDescriptor kColumns[] = {
    default_value(),
    optional_text(947, "Mnemonic", ""),
};

constexpr GridDescriptor kGrid[] = {
    {"dmx-default-values", {}, "ACG_DMX_Def_Val", -1, kDmxMaxChannels, -1, -1, 948, -1, kColumns, {}, 945,
     kDmxChannelsLimit, {}},
};

// The channel count the converter drives: a DMX "IN" project keeps its
// channel count in PROFINET_NB_OUT (PROFINET_NB_IN is then 1), an "OUT"
// project in PROFINET_NB_IN.
void prepare(TableContext& context, const std::string& parameter_file) {
    params::ParameterDocument doc;
    doc.load(parameter_file);
    const auto type = doc.text("DMX_TYPE");
    // Only a DMX_TYPE of exactly 0 after trimming selects IN. A missing value or any other text,
    // including 00, selects OUT.
    const bool dmx_in = type && trim_view(*type) == "0";
    // A missing or non-integer size falls back to 512, so an OUT project without PROFINET_NB_IN
    // shows 512 channels.
    context.limits[std::string(kDmxChannelsLimit)] =
        parameter_number(doc, dmx_in ? "PROFINET_NB_OUT" : "PROFINET_NB_IN", kDmxMaxChannels);
}

int client_width(const TableContext&) { return 475; }

const TableDescriptor kTable{
    "dmx-default-values",
    "DMX_Default_Values",
    "Row",
    kGrid,
    kVersions,
    prepare,
    client_width,
    WindowLayout{"TFDMXDefVal", 941, 942, 943, 944, -1, -1, -1, -1, true, 337},
    nullptr,
};

}  // namespace

const TableDescriptor& dmx_default_values_table() { return kTable; }

}  // namespace braidor::tables
