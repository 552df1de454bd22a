/*
 * Turns the project's M-Bus network file into the meter section of a bank image. placed_network
 * reads the file and computes the map of polled nodes and variables from the parameter limits. It
 * refuses a network over budget or one a record field cannot hold, and keeps the result in the
 * build state for reuse. append_mbus_meters then writes a header, node and variable records for
 * polled entries, the ASCII texts back to front and, when present, the trailer. Every position
 * written is an image offset, computed before the first record is appended.
 */
#include "compiler/mbus_meter_section.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "compiler/record_layout.h"
#include "mbus/network_budget.h"
#include "mbus/network_file.h"

namespace braidor::compiler {
namespace {

// This product code gets 27-byte variable records, with post_operation, and never runs in
// single-slave mode.
constexpr int kSnmpAgent = 21;

// Header.
constexpr NamedField kFirstNode{"first_node", 0, 4};
constexpr NamedField kTrailerPosition{"trailer_position", 4, 4};
constexpr NamedField kHeaderFields[] = {kFirstNode, kTrailerPosition};
// Both header fields hold image offsets: where the first node record starts and where the trailer
// starts.
constexpr EntryLayout kHeader{"meter section header", 8, kHeaderFields};

// Node record.
constexpr NamedField kIdType{"id_type", 0, 1};
// put writes this field high byte first, unlike the other fields.
constexpr NamedField kAddress{"address", 1, 4, FieldType::number_msb_first};
constexpr NamedField kVariableCount{"variable_count", 5, 2};
constexpr NamedField kFirstVariable{"first_variable", 7, 4};
constexpr NamedField kSendSndNke{"send_snd_nke", 11, 1};
constexpr NamedField kResetApp{"reset_app", 12, 1};
constexpr NamedField kNodeState{"node_state", 13, 1};
constexpr NamedField kNodeStatePosition{"node_state_position", 14, 2};
constexpr NamedField kIdentNum{"ident_num", 16, 1};
constexpr NamedField kIdentPosition{"ident_position", 17, 2};
constexpr NamedField kBcdToIntIn{"bcd_to_int_in", 19, 1};
constexpr NamedField kSwapIn{"swap_in", 20, 1};
constexpr NamedField kVarListType{"var_list_type", 21, 1};
constexpr NamedField kFrames{"frames", 22, 1};
constexpr NamedField kNodeFields[] = {kIdType,   kAddress,          kVariableCount, kFirstVariable, kSendSndNke,
                                      kResetApp, kNodeState,        kNodeStatePosition, kIdentNum, kIdentPosition,
                                      kBcdToIntIn, kSwapIn,         kVarListType,   kFrames};
// The fields fill 23 bytes. first_variable is an image offset, and variable_count counts only
// polled variables.
constexpr EntryLayout kNodeRecord{"node record", 23, kNodeFields};

// Variable record.
constexpr NamedField kType{"type", 0, 1};
constexpr NamedField kFunctionField{"function_field", 1, 1};
constexpr NamedField kDataField{"data_field", 2, 1};
constexpr NamedField kValuePosition{"value_position", 3, 2};
constexpr NamedField kScale{"scale", 5, 1};
constexpr NamedField kScalePosition{"scale_position", 6, 2};
constexpr NamedField kUnit{"unit", 8, 1};
constexpr NamedField kStorageNumber{"storage_number", 9, 4};
constexpr NamedField kTariff{"tariff", 13, 4};
constexpr NamedField kVife{"vife", 17, 1};
constexpr NamedField kOptions{"options", 18, 1};
constexpr NamedField kLength{"length", 19, 1};
constexpr NamedField kTextLength{"text_length", 20, 1};
constexpr NamedField kTextPosition{"text_position", 21, 4};
constexpr NamedField kPosition{"position", 25, 1};
constexpr NamedField kPostOperation{"post_operation", 26, 1};
constexpr NamedField kVariableFields[] = {kType,    kFunctionField, kDataField, kValuePosition, kScale,
                                          kScalePosition, kUnit,    kStorageNumber, kTariff, kVife,
                                          kOptions, kLength,        kTextLength, kTextPosition, kPosition,
                                          kPostOperation};
// The first 15 fields end with position at byte 25, which makes 26 bytes and leaves post_operation
// out; the 27-byte layout keeps all 16 fields.
constexpr EntryLayout kVariableRecord{"variable record", 26, std::span(kVariableFields).first(15)};
constexpr EntryLayout kSnmpVariableRecord{"variable record", 27, kVariableFields};

// Trailer (written by append_mbus_trailer in this order).
constexpr NamedField kTrailerFields[] = {
    {"ip", 0, 4, FieldType::ipv4},
    {"mask", 4, 4, FieldType::ipv4},
    {"gateway", 8, 4, FieldType::ipv4},
    {"gateway_enabled", 12, 1},
    {"port", 13, 2},
    {"data_bytes", 15, 2},
    {"meter_baud", 17, 1},
    {"meter_parity", 18, 1},
    {"request_delay", 19, 4},
    {"node_count", 23, 1},
    {"working_mode", 24, 1},
    {"error_code", 25, 1},
};
constexpr EntryLayout kTrailer{"trailer", kMBusTrailerSize, kTrailerFields};

// The function-field coding of the converter: minimum and maximum trade
// places; any other value stands for itself.
std::uint64_t function_field_code(int fun_field) {
    constexpr int kCodes[] = {0, 2, 1, 3};
    // For example, fun_field 1 is written as 2 and 2 as 1, while 7 is written as 7.
    return fun_field >= 0 && fun_field < 4 ? kCodes[fun_field] : static_cast<std::uint64_t>(fun_field);
}

// The data-field code of a Dimension index; any other index is 16 bits.
std::uint64_t data_field_code(int dim) {
    constexpr std::uint8_t kCodes[] = {1, 2, 4, 7, 3, 6, 5, 13};
    // Dimension indexes 0 to 7 are looked up in the table, so index 4 gives 3; an index of -1 or 8
    // gives 2.
    return dim >= 0 && dim < 8 ? kCodes[dim] : 2;
}

void put(ByteBuffer& image, std::size_t entry, const NamedField& field, std::uint64_t value) {
    // With value 0x01020304 in the 4-byte address field, the bytes land in the order 01 02 03 04.
    if (field.type == FieldType::number_msb_first) {
        for (std::size_t i = 0; i < field.width; ++i)
            image.put_u8(entry + field.offset + i, value >> (8 * (field.width - 1 - i)));
        return;
    }
    image.put_uint(entry + field.offset, field.width, value);
}

// This is the message prefix for variable errors. Node and variable numbers count from 1, and the
// ID shown is the node's address.
std::string where(std::size_t node_index, const mbus::MeterNode& node, std::size_t variable_index) {
    return std::string(mbus::kNetworkFileName) + ", node " + std::to_string(node_index + 1) + " (ID " +
           std::to_string(node.address()) + "), variable " + std::to_string(variable_index + 1) + ": ";
}

// The ASCII unit text stored for a variable: its characters when its type is
// 21, else none.
std::vector<std::uint8_t> stored_text(const mbus::MeterVariable& variable) {
    if (variable.type != mbus::kTypeVifAscii) return {};
    return low_bytes_of(variable.vif_ascii);
}

// What one byte of the record cannot hold stops the compile instead of
// reaching the converter cut short.
Status check_encodable(const mbus::MeterNetwork& network, const mbus::NetworkMap& map) {
    // The trailer's node_count is one byte, and append_mbus_meters writes polled_nodes there.
    if (map.polled_nodes > 0xFF)
        return Failure{-1, std::string(mbus::kNetworkFileName) + ": " + std::to_string(map.polled_nodes) +
                               " nodes polled, more than the converter's node count holds (255)"};
    // map.nodes and each node's variable maps run parallel to network.nodes and their variables.
    // Only polled entries are checked, because only they are written.
    for (std::size_t n = 0; n < network.nodes.size(); ++n) {
        if (!map.nodes[n].polled()) continue;
        const mbus::MeterNode& node = network.nodes[n];
        const auto& variables = map.nodes[n].variables;
        // The limit matches the two-byte variable_count field of the node record.
        if (std::count_if(variables.begin(), variables.end(), [](const mbus::VariableMap& v) { return v.polled; }) >
            0xFFFF)
            return Failure{-1, std::string(mbus::kNetworkFileName) + ", node " + std::to_string(n + 1) + " (ID " +
                                   std::to_string(node.address()) + "): more variables than its record counts (65535)"};
        for (std::size_t i = 0; i < node.variables.size(); ++i) {
            if (!map.nodes[n].variables[i].polled) continue;
            const mbus::MeterVariable& v = node.variables[i];
            // The Length field is filled only for variable-length variables, so other dimensions
            // are not checked.
            if (v.dim == mbus::kDimVariableLength && (v.length < 0 || v.length > 255))
                return Failure{-1, where(n, node, i) + "Length " + std::to_string(v.length) +
                                       " does not fit its field (0 ... 255)"};
            // text_length is one byte, so a text can have at most 255 characters.
            if (const std::size_t chars = stored_text(v).size(); chars > 255)
                return Failure{-1, where(n, node, i) + "the VIF ASCII String has " + std::to_string(chars) +
                                       " characters, more than its field holds (255)"};
        }
    }
    return Status::success();
}

Result<std::shared_ptr<const PlacedNetwork>> read_placed_network(const BuildState& state) {
    auto placed = std::make_shared<PlacedNetwork>();
    const pugi::xml_document* document = state.tables.document(app::ProjectFile::MBus);
    // Without the network file, the map is computed for a default-constructed network, so the
    // budget and field checks still run.
    if (document != nullptr) {
        const pugi::xml_node root = state.tables.root(app::ProjectFile::MBus);
        if (!root) return Failure{-1, std::string(mbus::kNetworkFileName) + ": no document element"};
        mbus::LoadedNetwork loaded = mbus::read_network(root, state.product_code);
        // A network that loaded with problems is refused rather than compiled in part. The last
        // character of the problem text is dropped before it is quoted.
        if (loaded.save_needs_confirmation()) {
            std::string problems = loaded.problem_text();
            if (!problems.empty()) problems.pop_back();
            return Failure{-1, "The M-Bus network file cannot be read whole:\n" + problems};
        }
        placed->network = std::move(loaded.network);
    }
    mbus::NetworkLimits limits = mbus::network_limits(state.parameters.document(), state.product_code);
    // The map settings as this compile reads them, so that the sizes always
    // agree with the section chosen for the fourth image.
    limits.map.variable_snmp_map = state.snmp_map_variable;
    // Single-slave applies only outside product 21 and only when Working_mode is 1; a missing
    // parameter counts as 0.
    limits.map.single_slave =
        state.product_code != kSnmpAgent && state.parameters.number_or("Working_mode", 0) == 1;
    placed->map = mbus::compute_network_map(placed->network, limits.map);
    const app::UiTextTable texts;
    if (const mbus::BudgetCheck budget = mbus::check_budget(placed->map.bytes_used(), limits, texts);
        budget.verdict == mbus::BudgetVerdict::refused)
        return budget.message;
    if (Status encodable = check_encodable(placed->network, placed->map); !encodable) return encodable.failure();
    // The result becomes a pointer to const, so the cached network cannot be changed by later
    // sections.
    return std::shared_ptr<const PlacedNetwork>(std::move(placed));
}

void append_node_record(ByteBuffer& image, const mbus::MeterNode& node, const mbus::NodeMap& map,
                        std::size_t variables, std::size_t first_variable) {
    // The record is zero-filled first, so bytes that no field covers stay 0.
    const std::size_t at = image.append_fill(kNodeRecord.size, 0);
    put(image, at, kIdType, static_cast<std::uint64_t>(node.id_type));
    put(image, at, kAddress, static_cast<std::uint64_t>(node.address()));
    put(image, at, kVariableCount, variables);
    put(image, at, kFirstVariable, first_variable);
    put(image, at, kSendSndNke, node.send_snd_nke);
    put(image, at, kResetApp, node.reset_app);
    put(image, at, kNodeState, node.node_state);
    put(image, at, kNodeStatePosition, static_cast<std::uint64_t>(map.node_state_position));
    put(image, at, kIdentNum, node.ident_num);
    put(image, at, kIdentPosition, static_cast<std::uint64_t>(map.ident_position));
    put(image, at, kBcdToIntIn, node.bcd_to_int_in);
    put(image, at, kSwapIn, static_cast<std::uint64_t>(node.swap_in));
    put(image, at, kVarListType, static_cast<std::uint64_t>(node.var_list_type));
    // Frames counts from 1 while cut_after counts from 0, so cut_after 2 is written as 3.
    put(image, at, kFrames, static_cast<std::uint64_t>(node.cut_after + 1));
}

void append_variable_record(ByteBuffer& image, const EntryLayout& layout, const mbus::MeterVariable& v,
                            const mbus::VariableMap& map, std::size_t text_length, std::size_t text_position) {
    const std::size_t at = image.append_fill(layout.size, 0);
    put(image, at, kType, static_cast<std::uint64_t>(v.type));
    put(image, at, kFunctionField, function_field_code(v.fun_field));
    put(image, at, kDataField, data_field_code(v.dim));
    put(image, at, kValuePosition, static_cast<std::uint64_t>(map.position));
    put(image, at, kScale, map.scale_byte);
    put(image, at, kScalePosition, static_cast<std::uint64_t>(map.scale_position));
    put(image, at, kUnit, static_cast<std::uint64_t>(v.unit));
    put(image, at, kStorageNumber, v.sto_number);
    put(image, at, kTariff, static_cast<std::uint64_t>(v.tariff));
    put(image, at, kVife, static_cast<std::uint64_t>(v.vife));
    put(image, at, kOptions, map.options);
    // Length is 0 unless the dimension is variable length, matching the check in check_encodable.
    put(image, at, kLength, v.dim == mbus::kDimVariableLength ? static_cast<std::uint64_t>(v.length) : 0);
    put(image, at, kTextLength, text_length);
    put(image, at, kTextPosition, text_position);
    put(image, at, kPosition, static_cast<std::uint64_t>(v.position));
    // Only the 27-byte layout reaches offset 26, so post_operation is written for product 21
    // alone.
    if (layout.size > kPostOperation.offset) put(image, at, kPostOperation, static_cast<std::uint64_t>(v.post_operation));
}

}  // namespace

const EntryLayout& meter_section_header() { return kHeader; }
const EntryLayout& meter_node_record() { return kNodeRecord; }
const EntryLayout& meter_variable_record(int product_code) {
    // Building and dumping both choose the record layout by product code, so they assume the same
    // record size.
    return product_code == kSnmpAgent ? kSnmpVariableRecord : kVariableRecord;
}
const EntryLayout& meter_trailer() { return kTrailer; }

Result<std::shared_ptr<const PlacedNetwork>> placed_network(BuildState& state) {
    // A network already placed in this build is reused. A failure is not cached, so a later call
    // reads the file again.
    if (state.mbus_network) return state.mbus_network;
    auto placed = read_placed_network(state);
    if (!placed) return placed.failure();
    state.mbus_network = *placed;
    return *placed;
}

Status append_mbus_meters(BuildState& state, ByteBuffer& image) {
    const auto placed = placed_network(state);
    if (!placed) return placed.failure();
    const mbus::MeterNetwork& network = (*placed)->network;
    const mbus::NetworkMap& map = (*placed)->map;
    const EntryLayout& variable_layout = meter_variable_record(state.product_code);

    // All positions are laid out before anything is written. Example: start 1000 gives nodes at
    // 1008, and 2 polled nodes put the variables at 1054. Then 5 polled 26-byte variables put the
    // texts at 1184, and 3 text bytes put the trailer at 1187.
    const std::size_t start = image.size();
    const std::size_t nodes_at = start + kHeader.size;
    // These positions hold only if map.polled_nodes and map.polled_variables equal the records the
    // loops below write.
    const std::size_t variables_at = nodes_at + kNodeRecord.size * static_cast<std::size_t>(map.polled_nodes);
    const std::size_t texts_at = variables_at + variable_layout.size * static_cast<std::size_t>(map.polled_variables);
    std::size_t text_bytes = 0;
    // The text bytes are summed up front because the header needs the trailer position before the
    // texts exist.
    for (std::size_t n = 0; n < network.nodes.size(); ++n)
        for (std::size_t i = 0; i < network.nodes[n].variables.size(); ++i)
            if (map.nodes[n].variables[i].polled) text_bytes += stored_text(network.nodes[n].variables[i]).size();

    const std::size_t header = image.append_fill(kHeader.size, 0);
    put(image, header, kFirstNode, nodes_at);
    put(image, header, kTrailerPosition, texts_at + text_bytes);

    // Each node's first_variable is where its own run of variable records begins; the position
    // advances by the size of its polled variables.
    std::size_t record_position = variables_at;
    for (std::size_t n = 0; n < network.nodes.size(); ++n) {
        const mbus::NodeMap& node_map = map.nodes[n];
        if (!node_map.polled()) continue;
        const auto variables = static_cast<std::size_t>(
            std::count_if(node_map.variables.begin(), node_map.variables.end(),
                          [](const mbus::VariableMap& v) { return v.polled; }));
        append_node_record(image, network.nodes[n], node_map, variables, record_position);
        record_position += variable_layout.size * variables;
    }

    std::vector<std::uint8_t> texts;
    texts.reserve(text_bytes);
    // This loop keeps the same node and variable order as the node loop, so each node's variables
    // land where its first_variable points.
    for (std::size_t n = 0; n < network.nodes.size(); ++n) {
        const mbus::MeterNode& node = network.nodes[n];
        for (std::size_t i = 0; i < node.variables.size(); ++i) {
            const mbus::VariableMap& variable_map = map.nodes[n].variables[i];
            if (!variable_map.polled) continue;
            const std::vector<std::uint8_t> text = stored_text(node.variables[i]);
            append_variable_record(image, variable_layout, node.variables[i], variable_map, text.size(),
                                   texts_at + texts.size());
            // Texts are stored last character first: "kWh" becomes "hWk", and the dump reverses it
            // back.
            texts.insert(texts.end(), text.rbegin(), text.rend());
        }
    }
    image.append_bytes(texts);
    // Without trailer settings the section ends at the trailer position, and the dump then reports
    // "no trailer".
    if (state.mbus_trailer)
        append_mbus_trailer(image, *state.mbus_trailer, static_cast<std::size_t>(map.polled_nodes));
    return Status::success();
}

}  // namespace braidor::compiler
