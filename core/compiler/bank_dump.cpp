/*
 * Reads a compiled bank file back into named sections for inspection. dump_bank_file finds the
 * product's recipe and the write step for the file, then walks that step's image parts in order
 * with one running offset, each block, single byte or section taking its bytes from there.
 * dump_block checks a block's stored checksum; dump_section cuts a section into runs of fixed-size
 * entries described by section_views and lists only entries that differ from what an empty table
 * builds. format_bank_dump turns the result into text.
 */
#include "compiler/bank_dump.h"

#include <algorithm>
#include <cstdio>

#include "compiler/bank_layout.h"
#include "compiler/canopen_sections.h"
#include "compiler/mbus_meter_section.h"
#include "compiler/parameter_block.h"
#include "compiler/pgn_frame_sections.h"
#include "compiler/can_frame_sections.h"
#include "compiler/devicenet_section.h"
#include "compiler/recipes.h"

namespace braidor::compiler {
namespace {

// How a section reads back: runs of entries one after the other. A count of
// 0 takes the rest of the section.
struct EntryRun {
    std::string_view name;
    const EntryLayout& (*layout)();
    std::size_t count;
};

struct SectionView {
    SectionKind kind;
    std::vector<EntryRun> runs;
};

// A section kind missing here is not cut into entries; dump_section only counts its nonzero bytes.
// Runs are read in the order listed, and a run of count 0 leaves nothing for the runs after it.
const std::vector<SectionView>& section_views() {
    static const std::vector<SectionView> views = {
        {SectionKind::modbus_access, {{"entries", modbus_access_entry, 0}}},
        {SectionKind::modbus_tcp_access, {{"entries", modbus_tcp_access_entry, 0}}},
        {SectionKind::dmx_defaults, {{"channels", dmx_default_entry, 0}}},
        {SectionKind::snmp_trap, {{"read entries", snmp_trap_entry, 256}, {"write entries", snmp_trap_entry, 256}}},
        {SectionKind::j1939_frames, {{"receive", pgn_receive_entry, kPgnFrameEntries}, {"send", pgn_send_entry, 0}}},
        {SectionKind::nmea_frames, {{"receive", pgn_receive_entry, kPgnFrameEntries}, {"send", pgn_send_entry, 0}}},
        {SectionKind::can_frames, {{"frames", can_frame_entry, 0}}},
        {SectionKind::devicenet, {{"nodes", devicenet_node_entry, kDeviceNetNodes}, {"reserve", devicenet_reserve, 1},
                                  {"input map", devicenet_map_word, kDeviceNetMapWords},
                                  {"output map", devicenet_map_word, kDeviceNetMapWords}}},
        {SectionKind::canopen,
         {{"SDO server read", sdo_entry, kSdoServerEntries},
          {"SDO server write", sdo_entry, kSdoServerEntries},
          {"SDO client read", sdo_entry, kSdoClientEntries},
          {"SDO client write", sdo_entry, kSdoClientEntries},
          {"receive PDO", pdo_entry, kPdoEntries},
          {"transmit PDO", pdo_entry, 0}}},
        {SectionKind::node_guarding, {{"entries", node_guard_entry, 0}}},
        {SectionKind::mbus_snmp_entries, {{"entries", snmp_trap_entry, 0}}},
    };
    return views;
}

const SectionView* view_of(SectionKind kind) {
    for (const SectionView& view : section_views())
        if (view.kind == kind) return &view;
    return nullptr;
}

DumpedSection section_at(std::string name, std::size_t offset, std::size_t size) {
    DumpedSection section;
    section.name = std::move(name);
    section.offset = offset;
    section.size = size;
    return section;
}

// A part marked always is taken in both cases, one marked variable_map only when the map is
// variable, and any other condition only when it is not.
bool applies(SnmpCondition when, bool variable_map) {
    return when == SnmpCondition::always || (when == SnmpCondition::variable_map) == variable_map;
}

// A zero-type field is left out while all its bytes are zero; every other field goes through
// field_text, which gets the whole entry.
DumpedFields fields_of(std::span<const NamedField> fields, std::span<const std::uint8_t> bytes) {
    DumpedFields dumped;
    for (const NamedField& field : fields) {
        const auto own = bytes.subspan(field.offset, field.width);
        const bool unused_zero = field.type == FieldType::zero &&
                                 std::all_of(own.begin(), own.end(), [](std::uint8_t b) { return b == 0; });
        if (!unused_zero) dumped.emplace_back(std::string(field.name), field_text(field, bytes));
    }
    return dumped;
}

// Eight hex digits with leading zeros: 255 gives 0x000000FF.
std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

DumpedSection dump_block(RecordId record, std::size_t offset, std::span<const std::uint8_t> block) {
    DumpedSection section = section_at(std::string(block_name(record)), offset, block.size());
    // A block shorter than kBlockSize, as at the end of a short file, gets no fields and no
    // checksum.
    if (block.size() < kBlockSize) {
        section.note = "cut short";
        return section;
    }
    section.fields = fields_of(record_fields(record), block);
    // Read low byte first: bytes 78 56 34 12 give 0x12345678, compared with block_checksum over
    // the first kBlockContentSize bytes.
    const std::uint32_t stored = static_cast<std::uint32_t>(block[2044]) | (static_cast<std::uint32_t>(block[2045]) << 8) |
                                 (static_cast<std::uint32_t>(block[2046]) << 16) |
                                 (static_cast<std::uint32_t>(block[2047]) << 24);
    const std::uint32_t computed = block_checksum(block.first(kBlockContentSize));
    section.note = "checksum " + hex32(stored) + (stored == computed ? " (correct)" : " (expected " + hex32(computed) + ")");
    return section;
}

// The section as an empty table gives it, to leave out unchanged entries.
std::vector<std::uint8_t> reset_contents(SectionKind kind, int product_code) {
    BuildState state(product_code);
    ByteBuffer image;
    (void)section_slot(kind).reset(state, image);
    const auto bytes = image.bytes();
    return {bytes.begin(), bytes.end()};
}

DumpedSection dump_section(SectionKind kind, int product_code, std::size_t offset,
                           std::span<const std::uint8_t> bytes) {
    if (kind == SectionKind::mbus_meters) return dump_meter_section(product_code, offset, bytes);
    DumpedSection section = section_at(std::string(section_slot(kind).name), offset, bytes.size());
    const SectionView* view = view_of(kind);
    if (view == nullptr) {
        const auto nonzero = std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
        section.note = "not decoded; " + std::to_string(nonzero) + " bytes are not zero";
        return section;
    }
    const std::vector<std::uint8_t> reset = reset_contents(kind, product_code);
    std::size_t at = 0;
    for (const EntryRun& run : view->runs) {
        const EntryLayout& layout = run.layout();
        // Each run takes whole entries from what is left: with 100 bytes and 12-byte entries, 8
        // fit and 4 stay; a larger fixed count is cut to 8, so at never passes the end.
        const std::size_t available = (bytes.size() - at) / layout.size;
        const std::size_t count = run.count == 0 ? available : std::min(run.count, available);
        DumpedPart part;
        part.name = std::string(run.name);
        part.entry_count = count;
        for (std::size_t i = 0; i < count; ++i, at += layout.size) {
            const auto entry = bytes.subspan(at, layout.size);
            // An entry equal to the same bytes of the reset image is counted but not listed;
            // numbers start at 1 in each run, so gaps show what was left out.
            const bool as_reset = at + layout.size <= reset.size() &&
                                  std::equal(entry.begin(), entry.end(), reset.begin() + static_cast<std::ptrdiff_t>(at));
            if (!as_reset) part.entries.push_back({i + 1, fields_of(layout.fields, entry)});
        }
        section.parts.push_back(std::move(part));
    }
    if (at < bytes.size()) section.note = std::to_string(bytes.size() - at) + " bytes after the last entry";
    return section;
}

}  // namespace

std::vector<std::string> bank_file_names(int product_code) {
    std::vector<std::string> names;
    // An unknown product code gives an empty list.
    if (const Recipe* recipe = recipe_for(product_code))
        for (const WriteStep& step : recipe->writes) names.emplace_back(step.file);
    return names;
}

Result<BankDump> dump_bank_file(int product_code, bool snmp_map_variable, std::string_view file,
                                std::span<const std::uint8_t> bytes) {
    const Recipe* recipe = recipe_for(product_code);
    if (recipe == nullptr) return Failure{-1, "No compile recipe for product code " + std::to_string(product_code)};
    const auto step = std::find_if(recipe->writes.begin(), recipe->writes.end(),
                                   [&](const WriteStep& s) { return s.file == file; });
    if (step == recipe->writes.end())
        return Failure{-1, "Product code " + std::to_string(product_code) + " writes no " + std::string(file)};

    BankDump dump;
    dump.file = std::string(file);
    dump.size = bytes.size();
    std::size_t at = 0;
    // A part whose condition does not apply takes no bytes, and the next part starts at the same
    // offset.
    for (const ImagePart& part : recipe->images[static_cast<std::size_t>(step->image)]) {
        if (!applies(part.when, snmp_map_variable)) continue;
        // Only a section of no fixed size may lie at the end with no bytes; any other part finding
        // the file used up stops the walk with a problem naming it.
        const bool may_be_empty = part.kind == ImagePart::Kind::section && section_slot(part.section).fixed_size == 0;
        if (at >= bytes.size() && !may_be_empty) {
            dump.problem = "the file ends before the " +
                           std::string(part.kind == ImagePart::Kind::block ? block_name(part.record)
                                                                            : section_slot(part.section).name);
            break;
        }
        const auto rest = bytes.subspan(at);
        switch (part.kind) {
        case ImagePart::Kind::block:
            // A short last block is dumped as cut short and moves at to the end, so the next part
            // needing bytes reports the early end.
            dump.sections.push_back(dump_block(part.record, at, rest.first(std::min(rest.size(), kBlockSize))));
            at += std::min(rest.size(), kBlockSize);
            break;
        case ImagePart::Kind::byte: {
            DumpedSection byte = section_at("byte", at, 1);
            // The check above guarantees one byte here; a value other than the recipe's is noted
            // and the walk goes on.
            byte.fields.emplace_back("value", std::to_string(rest[0]));
            if (rest[0] != part.byte) byte.note = "expected " + std::to_string(part.byte);
            dump.sections.push_back(std::move(byte));
            at += 1;
            break;
        }
        case ImagePart::Kind::section: {
            const std::size_t fixed = section_slot(part.section).fixed_size;
            // A section of fixed size 0 takes the whole rest; a fixed one takes its size, or less
            // when the file ends first.
            const std::size_t size = fixed == 0 ? rest.size() : std::min(rest.size(), fixed);
            dump.sections.push_back(dump_section(part.section, product_code, at, rest.first(size)));
            at += size;
            break;
        }
        }
    }
    // Trailing bytes are reported only when no earlier problem was found, so a dump carries at
    // most one problem.
    if (dump.problem.empty() && at < bytes.size())
        dump.problem = std::to_string(bytes.size() - at) + " bytes after the last section";
    return dump;
}

std::string format_bank_dump(const BankDump& dump) {
    std::string text = dump.file + ": " + std::to_string(dump.size) + " bytes\n";
    for (const DumpedSection& section : dump.sections) {
        text += "[" + section.name + "] offset " + std::to_string(section.offset) + ", " +
                std::to_string(section.size) + " bytes";
        if (!section.note.empty()) text += ", " + section.note;
        text += "\n";
        for (const auto& [name, value] : section.fields) text += "  " + name + " = " + value + "\n";
        for (const DumpedPart& part : section.parts) {
            text += "  " + part.name + ": " + std::to_string(part.entry_count);
            // 256 entries with 3 listed print "256, 253 empty ones left out".
            if (part.entries.size() != part.entry_count)
                text += ", " + std::to_string(part.entry_count - part.entries.size()) + " empty ones left out";
            text += "\n";
            for (const DumpedEntry& entry : part.entries) {
                text += "    " + std::to_string(entry.number) + ":";
                for (const auto& [name, value] : entry.fields) text += " " + name + "=" + value;
                text += "\n";
            }
        }
    }
    if (!dump.problem.empty()) text += "problem: " + dump.problem + "\n";
    return text;
}

}  // namespace braidor::compiler
