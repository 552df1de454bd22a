#pragma once
// What one compile works on: the product code, the parameter file, the
// parameter records, the loaded table files and what the readers found for
// the sections (SNMP map type, M-Bus trailer). Created fresh for every
// compile, so nothing of an earlier compile survives into a later one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compiler/mbus_trailer.h"
#include "compiler/parameter_records.h"
#include "compiler/parameter_source.h"
#include "compiler/table_documents.h"

namespace braidor::compiler {

struct PlacedNetwork;

struct BuildState {
    explicit BuildState(int code) : product_code(code), records(code) {}

    int product_code;
    ParameterSource parameters;
    ParameterRecords records;
    TableDocuments tables;
    // The SNMP trap tables come from SNMP_Trap.xml (else they stay empty and
    // fixed maps apply).
    bool snmp_map_variable = false;
    // Present when the parameter file exists (M-Bus variants only).
    std::optional<MBusTrailer> mbus_trailer;
    // The M-Bus network with its data map, read once by the first section
    // that needs it.
    std::shared_ptr<const PlacedNetwork> mbus_network;
    // Table sections already encoded by this compile (a section that stands
    // in two images is encoded once), by table file and first grid.
    std::map<std::pair<int, std::string>, std::vector<std::uint8_t>> encoded_sections;
};

}  // namespace braidor::compiler
