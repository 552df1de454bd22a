// The SNMP entries of product code 21 with a fixed SNMP map: one SNMP trap
// entry per published item of the M-Bus network, in data-map order.

#include <string_view>
#include <vector>

#include "common/text.h"
#include "compiler/mbus_meter_section.h"
#include "compiler/record_layout.h"
#include "mbus/network_file.h"

namespace braidor::compiler {
namespace {

// The converter's table holds this many entries.
constexpr std::size_t kSnmpEntryCapacity = 2048;
constexpr std::size_t kTextCharacters = 15;
constexpr std::uint8_t kOnTimerBit = 1 << 2;

struct EntryFields {
    const NamedField* position;
    const NamedField* size_bits;
    const NamedField* options;
    const NamedField* timer;
    const NamedField* community;
    const NamedField* description;
    const NamedField* ip_address;
};

const EntryFields& entry_fields() {
    static const EntryFields fields = [] {
        const EntryLayout& layout = snmp_trap_entry();
        return EntryFields{layout.find("position"),  layout.find("size_bits"),   layout.find("options"),
                           layout.find("timer_period"), layout.find("community"), layout.find("description"),
                           layout.find("ip_address")};
    }();
    return fields;
}

// Four dotted octets as the number whose most significant byte is the first
// octet; an octet that is missing, not a number or outside 0 ... 255 is 0.
std::uint64_t reversed_ip(std::string_view text) {
    std::uint64_t value = 0;
    for (int octet = 0; octet < 4; ++octet) {
        const std::size_t dot = text.find('.');
        const auto number = parse_integer(trim_view(text.substr(0, dot)));
        value = (value << 8) | (number && *number >= 0 && *number <= 255 ? static_cast<std::uint64_t>(*number) : 0);
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return value;
}

void put_text(ByteBuffer& image, std::size_t entry, const NamedField& field, const std::string& text) {
    std::vector<std::uint8_t> bytes = low_bytes_of(text);
    if (bytes.size() > kTextCharacters) bytes.resize(kTextCharacters);
    image.put_bytes(entry + field.offset, bytes);
}

// The converter sets the timer bit only for an attribute that is exactly
// "1": a file without it (one written by a scan) sends no timed traps.
bool on_timer(pugi::xml_node element, const char* attribute) {
    return std::string_view(element.attribute(attribute).value()) == "1";
}

std::vector<pugi::xml_node> elements_of(pugi::xml_node parent) {
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element) elements.push_back(child);
    return elements;
}

void append_entry(ByteBuffer& image, int position, int size_bytes, bool timer_bit,
                  const mbus::SnmpItemSettings& item) {
    const EntryFields& f = entry_fields();
    const std::size_t at = image.append_fill(snmp_trap_entry().size, 0);
    image.put_uint(at + f.position->offset, f.position->width, static_cast<std::uint64_t>(position));
    image.put_uint(at + f.size_bits->offset, f.size_bits->width, static_cast<std::uint64_t>(size_bytes) * 8);
    image.put_uint(at + f.options->offset, f.options->width, timer_bit ? kOnTimerBit : 0);
    image.put_uint(at + f.timer->offset, f.timer->width, static_cast<std::uint64_t>(item.timer));
    put_text(image, at, *f.community, item.community_name);
    put_text(image, at, *f.description, item.description);
    image.put_uint(at + f.ip_address->offset, f.ip_address->width, reversed_ip(item.ip_address));
}

}  // namespace

Status append_mbus_snmp_entries(BuildState& state, ByteBuffer& image) {
    const auto placed = placed_network(state);
    if (!placed) return placed.failure();
    const mbus::MeterNetwork& network = (*placed)->network;
    const mbus::NetworkMap& map = (*placed)->map;
    // The network was read whole, so its elements line up with its nodes and
    // variables one for one.
    const std::vector<pugi::xml_node> node_elements = elements_of(state.tables.root(app::ProjectFile::MBus));

    const std::size_t start = image.size();
    for (std::size_t n = 0; n < network.nodes.size() && n < node_elements.size(); ++n) {
        const mbus::NodeMap& node_map = map.nodes[n];
        if (!node_map.polled()) continue;
        const mbus::MeterNode& node = network.nodes[n];
        if (node_map.node_state_size)
            append_entry(image, node_map.node_state_position, node_map.node_state_size,
                         on_timer(node_elements[n], "NS_OnTimer"), node.node_state_snmp);
        if (node_map.ident_size)
            append_entry(image, node_map.ident_position, node_map.ident_size, on_timer(node_elements[n], "IN_OnTimer"),
                         node.ident_snmp);
        const std::vector<pugi::xml_node> variable_elements = elements_of(node_elements[n]);
        for (std::size_t i = 0; i < node.variables.size() && i < variable_elements.size(); ++i) {
            const mbus::VariableMap& variable_map = node_map.variables[i];
            if (!variable_map.polled) continue;
            append_entry(image, variable_map.position, variable_map.size, on_timer(variable_elements[i], "Var_OnTimer"),
                         node.variables[i].snmp);
        }
    }
    const std::size_t entries = (image.size() - start) / snmp_trap_entry().size;
    if (entries > kSnmpEntryCapacity)
        return Failure{-1, std::string(mbus::kNetworkFileName) + ": " + std::to_string(entries) +
                               " SNMP entries, more than the converter's table holds (" +
                               std::to_string(kSnmpEntryCapacity) + ")"};
    state.records.set(mbus_second_record::snmp_read_count, entries);
    state.records.set(mbus_second_record::snmp_write_count, 0);
    return Status::success();
}

}  // namespace braidor::compiler
