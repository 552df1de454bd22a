// Fuzzes the M-Bus network file reader, the data map and the network
// checks. The first input byte picks product code 10 or 21 and the map
// settings (variable SNMP map, single slave mode) and the byte limit; the
// rest is M_Bus.xml. A network that reads has a data map whose items lie
// inside its extent, a budget verdict, an address map, and reads back from
// what is written as the same network.

#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "common/xml_file.h"
#include "fuzz_support.h"
#include "mbus/network_budget.h"
#include "mbus/network_export.h"
#include "mbus/network_file.h"
#include "mbus/network_map.h"

using namespace braidor;
using braidor::fuzz::require;

namespace {

void check_map(const mbus::MeterNetwork& network, const mbus::NetworkMap& map) {
    require(map.nodes.size() == network.nodes.size());
    require(map.extent >= 0 && map.bytes_used() >= 1);
    int polled_nodes = 0;
    int polled_variables = 0;
    for (std::size_t n = 0; n < map.nodes.size(); ++n) {
        const mbus::NodeMap& node = map.nodes[n];
        require(node.variables.size() == network.nodes[n].variables.size());
        if (node.polled()) ++polled_nodes;
        require(node.node_state_size == 0 || node.node_state_position + node.node_state_size <= map.extent);
        require(node.ident_size == 0 || node.ident_position + node.ident_size <= map.extent);
        for (const mbus::VariableMap& variable : node.variables) {
            if (!variable.polled) continue;
            require(node.polled());
            ++polled_variables;
            require(variable.position >= 0 && variable.size >= 0);
            require(variable.scale_position == variable.position + variable.size);
            require(variable.end() <= map.extent);
        }
    }
    require(polled_nodes == map.polled_nodes && polled_variables == map.polled_variables);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    const std::uint8_t choice = input.byte();
    const int product_code = (choice & 1) ? 21 : 10;
    mbus::NetworkLimits limits;
    limits.map.product_code = product_code;
    limits.map.variable_snmp_map = (choice & 2) != 0;
    limits.map.single_slave = product_code == 10 && (choice & 4) != 0;
    limits.working_mode = limits.map.single_slave ? 1 : 0;
    limits.auto_calculation = (choice & 8) != 0;
    limits.byte_limit = product_code == 21 ? mbus::kSnmpDataBytes : 1 + ((choice >> 4) * 97);
    const std::string_view file = input.rest_text();

    pugi::xml_document document;
    if (load_xml_text(file, mbus::kNetworkFileName, document).state != XmlLoadState::ok) return 0;
    const mbus::LoadedNetwork loaded = mbus::read_network(document_root(document), product_code);
    if (loaded.state == mbus::NetworkFileState::read) require(loaded.problems.empty());
    else require(!loaded.problems.empty() && !loaded.load_message().empty());

    const mbus::NetworkMap map = mbus::compute_network_map(loaded.network, limits.map);
    check_map(loaded.network, map);
    const mbus::BudgetCheck budget = mbus::check_budget(loaded.network, limits, fuzz::ui_texts());
    require(budget.bytes_used == map.bytes_used());
    if (budget.verdict != mbus::BudgetVerdict::fits) require(!budget.message.message.empty());
    const std::string csv = mbus::address_map_csv(loaded.network, map);
    if (is_valid_utf8(file)) fuzz::require_utf8(csv);

    // What is written reads back whole as the same network.
    const std::string written = mbus::network_file_text(loaded.network, product_code);
    pugi::xml_document again;
    require(load_xml_text(written, mbus::kNetworkFileName, again).state == XmlLoadState::ok);
    const mbus::LoadedNetwork reread = mbus::read_network(document_root(again), product_code);
    require(reread.state == mbus::NetworkFileState::read);
    require(reread.network == loaded.network);
    return 0;
}
