/*
 * Builds the DeviceNet master's section of a bank image. append_devicenet encodes the 64 node
 * entries from the network table. It then fills each node's input and output position with the
 * running byte sums of the nodes before it. Next it turns the offset table, when the project has
 * one, into input and output map words. Every check runs on local buffers before the first byte
 * reaches the image, so a refused section leaves the image as it was. After that the node entries,
 * the zero reserve and both maps are appended in that order, and the two word counts are stored in
 * the main record.
 */
#include "compiler/devicenet_section.h"

#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "compiler/table_sections.h"
#include "tables/devicenet_offsets.h"
#include "tables/devicenet_tables.h"

namespace braidor::compiler {
namespace {

// The field offsets and widths fill the 16-byte entry of kNodeEntry. in_position and out_position
// are not table rules; fill_node_positions writes them after the table is encoded.
constexpr NamedField kNodeFields[] = {
    {"id", 0, 1},
    {"reserved_1", 1, 3, FieldType::zero},
    {"bytes_in", 4, 2},
    {"bytes_out", 6, 2},
    {"reserved_8", 8, 2, FieldType::zero},
    {"reset_bits", 10, 2},
    {"in_position", 12, 2},   // input bytes of the nodes before it
    {"out_position", 14, 2},  // output bytes of the nodes before it
};
constexpr EntryLayout kNodeEntry{"DeviceNet node entry", 16, kNodeFields};

constexpr NamedField kReserveFields[] = {{"reserved", 0, kDeviceNetReserve, FieldType::zero}};
constexpr EntryLayout kReserve{"DeviceNet reserve", kDeviceNetReserve, kReserveFields};

constexpr NamedField kMapWordFields[] = {
    {"source", 0, 2},    // node ID x 1024 + byte number within the node's data
    {"position", 2, 2},  // the byte's position in the data area
};
constexpr EntryLayout kMapWord{"DeviceNet map word", 4, kMapWordFields};

// The source word gives each node 1024 byte numbers; MAC IDs are 0 ... 63.
constexpr std::uint64_t kBytesPerNode = 1024;
// With 63 as the largest ID and 1024 byte numbers per node, the highest source word is 63 x 1024 +
// 1023 = 65535, exactly what the 2-byte source field holds.
constexpr std::uint64_t kIdMax = 63;
constexpr std::uint64_t kU16Max = 0xFFFF;

// A MAC ID beyond 63 would make source words of another node.
Result<std::uint64_t> node_id(const RowSource& row, const FieldRule& rule) {
    // A refusal names the attribute and its trimmed cell text, e.g. "ID 64 is not a DeviceNet MAC
    // ID (0 ... 63)".
    const auto id = convert::whole_number(row, rule);
    if (!id) return id.failure();
    if (*id > kIdMax)
        return Failure{-1, std::string(rule.attribute) + " " + std::string(trim_view(row.cell(rule.attribute))) +
                               " is not a DeviceNet MAC ID (0 ... 63)"};
    return *id;
}

Result<std::uint64_t> reset_bit(const RowSource& row, const FieldRule& rule) {
    // Only a trimmed, case-insensitive "Y" sets the bit, and rule.argument picks which one.
    // Reset_DeviceNet yields 1 and Reset_PROFINET yields 2, both aimed at reset_bits. Anything
    // else, an empty cell included, yields 0.
    return iequals_ascii(trim_view(row.cell(rule.attribute)), "Y") ? std::uint64_t{1} << rule.argument : 0;
}

constexpr FieldRule kNodeRules[] = {
    {"id", "ID", node_id},
    {"bytes_in", "NB_IN", convert::whole_number},
    {"bytes_out", "NB_OUT", convert::whole_number},
    {"reset_bits", "Reset_DeviceNet", reset_bit, 0},
    {"reset_bits", "Reset_PROFINET", reset_bit, 1},
};

const EntryLayout& node_layout() { return kNodeEntry; }

constexpr GridEntries kNodeGrids[] = {{"devicenet-network", "", false, kNodeRules}};
constexpr Field kNodeCounts[] = {main_record::devicenet_node_count};

// kNodeCounts ties this section to the devicenet_node_count record, which append_devicenet reads
// right after encoding.
const TableSection kNodes{SectionKind::devicenet, app::ProjectFile::DNetMNet, tables::devicenet_network_table,
                          node_layout, kNodeGrids, kDeviceNetNodes, true, kNodeCounts};

std::uint64_t node_value(const ByteBuffer& nodes, std::size_t node, std::string_view name) {
    const NamedField* field = kNodeEntry.find(name);
    // Reads the named field of a node at node x 16 + the field's offset; e.g. bytes_out of node 2
    // is read at 2 x 16 + 6 = 38.
    return nodes.get_uint(node * kNodeEntry.size + field->offset, field->width);
}

void put_node_value(ByteBuffer& nodes, std::size_t node, std::string_view name, std::uint64_t value) {
    const NamedField* field = kNodeEntry.find(name);
    nodes.put_uint(node * kNodeEntry.size + field->offset, field->width, value);
}

std::string network_row(std::size_t node) {
    // Rows count from 1 in messages, so node index 0 is reported as "row 1".
    return std::string(app::project_file_info(app::ProjectFile::DNetMNet).name) + " row " + std::to_string(node + 1);
}

// Each node's position in the input and output data: the bytes of the nodes
// before it. A sum that no longer fits its word is refused.
Status fill_node_positions(ByteBuffer& nodes, std::size_t count) {
    // Each sum is checked before it is stored as a position. With bytes_in of 100, 200 and 50, the
    // input positions come out 0, 100 and 300.
    std::uint64_t in = 0, out = 0;
    for (std::size_t node = 0; node < count; ++node) {
        // Input is checked first, so when both sums are too large the message names the input
        // bytes.
        for (const auto& [sum, kind] : {std::pair{in, "input"}, std::pair{out, "output"}})
            if (sum > kU16Max)
                return Failure{-1, network_row(node) + ": the nodes before it have " + std::to_string(sum) + " " + kind +
                                       " bytes, more than the " + std::to_string(kU16Max) + " its position can hold"};
        put_node_value(nodes, node, "in_position", in);
        put_node_value(nodes, node, "out_position", out);
        in += node_value(nodes, node, "bytes_in");
        out += node_value(nodes, node, "bytes_out");
    }
    return Status::success();
}

struct MapWord {
    std::uint64_t source;
    std::uint64_t position;
};

// The words of one direction: for each node, its bytes below its byte count
// whose offset is a whole number of 0 or more ("None" gives no word).
Result<std::vector<MapWord>> map_words(const ByteBuffer& nodes, std::size_t count,
                                       const std::vector<tables::DeviceNetNodeBytes>& offsets, bool output) {
    const std::string file(app::project_file_info(app::ProjectFile::DNetMDefOff).name);
    const char* element = output ? "ByteOUT" : "ByteIN";
    std::vector<MapWord> words;
    // Nodes beyond count, or without an entry in the offset table, give no words. The same holds
    // for bytes beyond a node's byte count or beyond its offset texts.
    for (std::size_t node = 0; node < count && node < offsets.size(); ++node) {
        const std::vector<std::string_view>& texts = output ? offsets[node].out.offsets : offsets[node].in.offsets;
        const std::uint64_t bytes = node_value(nodes, node, output ? "bytes_out" : "bytes_in");
        const std::uint64_t id = node_value(nodes, node, "id");
        for (std::size_t byte = 0; byte < bytes && byte < texts.size(); ++byte) {
            const auto offset = parse_integer(trim_view(texts[byte]));
            // A text that is not an integer, such as "None", or a negative offset skips the byte
            // without an error.
            if (!offset || *offset < 0) continue;
            // Named only when the byte is refused.
            const auto where = [&] {
                return file + ", node " + std::to_string(node + 1) + " (ID " + std::to_string(id) + "), " + element +
                       " byte " + std::to_string(byte) + ": ";
            };
            if (static_cast<std::uint64_t>(*offset) > kU16Max)
                return Failure{-1, where() + "the offset " + std::to_string(*offset) + " does not fit its field (0 ... " +
                                       std::to_string(kU16Max) + ")"};
            if (byte >= kBytesPerNode)
                return Failure{-1, where() + "the converter maps only the first " + std::to_string(kBytesPerNode) +
                                       " bytes of a node"};
            // This is checked before push_back, so the list never grows past the 1536 words
            // append_map has room for.
            if (words.size() == kDeviceNetMapWords)
                return Failure{-1, where() + "the converter maps at most " + std::to_string(kDeviceNetMapWords) +
                                       (output ? " output" : " input") + " bytes"};
            // Source word example: byte 3 of the node with ID 5 gives 5 x 1024 + 3 = 5123.
            words.push_back({id * kBytesPerNode + byte, static_cast<std::uint64_t>(*offset)});
        }
    }
    return words;
}

void append_map(ByteBuffer& image, const std::vector<MapWord>& words) {
    const NamedField* source = kMapWord.find("source");
    const NamedField* position = kMapWord.find("position");
    for (const MapWord& word : words) {
        // Each word is zero-filled first, so its 4 bytes are defined before its two fields are
        // written.
        const std::size_t at = image.append_fill(kMapWord.size, 0);
        image.put_uint(at + source->offset, source->width, word.source);
        image.put_uint(at + position->offset, position->width, word.position);
    }
    // The unused words become 0xFF bytes, which keeps each map at 1536 x 4 = 6144 bytes. With 10
    // words mapped, 1526 x 4 = 6104 bytes of 0xFF follow.
    image.append_fill((kDeviceNetMapWords - words.size()) * kMapWord.size, 0xFF);
}

}  // namespace

// These accessors expose the layouts so that other code can read the section by field names.
const EntryLayout& devicenet_node_entry() { return kNodeEntry; }
const EntryLayout& devicenet_reserve() { return kReserve; }
const EntryLayout& devicenet_map_word() { return kMapWord; }

Status append_devicenet(BuildState& state, ByteBuffer& image) {
    ByteBuffer nodes;
    // The nodes go into a local buffer so that their positions can be filled in before anything is
    // appended to the image.
    if (Status status = encode_table_section(kNodes, state, nodes); !status) return status;
    const std::size_t count = state.records.get(main_record::devicenet_node_count);
    if (Status status = fill_node_positions(nodes, count); !status) return status;

    std::vector<tables::DeviceNetNodeBytes> offsets;
    // Without the offset table, offsets stays empty and both maps come out with no words, only
    // filler.
    if (const pugi::xml_document* document = state.tables.document(app::ProjectFile::DNetMDefOff))
        offsets = tables::read_offset_nodes(*document);
    const auto in = map_words(nodes, count, offsets, false);
    if (!in) return in.failure();
    const auto out = map_words(nodes, count, offsets, true);
    if (!out) return out.failure();

    // The section order is node entries, 1024 zero bytes, input map, then output map.
    image.append_bytes(nodes.bytes());
    image.append_fill(kDeviceNetReserve, 0);
    append_map(image, *in);
    append_map(image, *out);
    // Stores the number of words actually mapped each way, which leaves out the 0xFF filler.
    state.records.set(main_record::devicenet_in_words, in->size());
    state.records.set(main_record::devicenet_out_words, out->size());
    return Status::success();
}

}  // namespace braidor::compiler
