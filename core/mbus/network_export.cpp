/*
 * Writes a network's CSV address map: one line per polled item, giving node address, node
 * description, item description, position and length, each ended by CR LF.
 */
#include "mbus/network_export.h"

#include "common/atomic_file.h"
#include "common/text.h"

namespace braidor::mbus {
namespace {

constexpr const char* kEol = "\r\n";

void line(std::string& out, const std::string& start, const std::string& what, int position, int length) {
    out += start + "; " + csv_field(what) + "; " + std::to_string(position) + "; " + std::to_string(length) + ";" + kEol;
}

}  // namespace

std::string address_map_csv(const MeterNetwork& network, const NetworkMap& map) {
    std::string out = std::string("ID Node; Node Description; Variable Description; Position; Length;") + kEol;
    // The network and the map are walked by index, only as far as the shorter of the two lists.
    for (std::size_t n = 0; n < network.nodes.size() && n < map.nodes.size(); ++n) {
        const MeterNode& node = network.nodes[n];
        const NodeMap& nm = map.nodes[n];
        if (!nm.polled()) continue;
        const std::string start = std::to_string(node.address()) + "; " + csv_field(node.description);
        if (nm.node_state_size) line(out, start, "Node State", nm.node_state_position, nm.node_state_size);
        if (nm.ident_size) line(out, start, "Identification Number", nm.ident_position, nm.ident_size);
        for (std::size_t i = 0; i < node.variables.size() && i < nm.variables.size(); ++i) {
            const VariableMap& vm = nm.variables[i];
            if (!vm.polled) continue;
            line(out, start, node.variables[i].desc, vm.position, vm.size);
            // A variable with a scale byte gets a second, one-byte line right after its own,
            // described as "Scale - " plus its description.
            if (vm.scale_byte) line(out, start, "Scale - " + node.variables[i].desc, vm.scale_position, 1);
        }
    }
    return out;
}

Status export_address_map(const MeterNetwork& network, const NetworkMap& map, const std::filesystem::path& file) {
    return write_file_atomically(file, address_map_csv(network, map));
}

std::filesystem::path address_map_file_name(const std::filesystem::path& chosen) {
    // The test ignores case and matches ".csv" anywhere in the name, so "map.CSV" and
    // "map.csv.old" stay as chosen while "map" becomes "map.csv".
    if (to_upper_ascii(chosen.filename().string()).find(".CSV") != std::string::npos) return chosen;
    std::filesystem::path named = chosen;
    named += ".csv";
    return named;
}

}  // namespace braidor::mbus
