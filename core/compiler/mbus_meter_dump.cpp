// The meter section read back by field names for the bank dump. The section
// has no counts of its own: the header gives the first node record and the
// trailer, the first node record gives where the variable records start,
// and each node record gives its number of variables.

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/mbus_meter_section.h"
#include "compiler/sections.h"

namespace braidor::compiler {
namespace {

// Gives one name and text per field of the layout, in the layout's field order, read from entry.
DumpedFields fields_of(const EntryLayout& layout, std::span<const std::uint8_t> entry) {
    DumpedFields fields;
    for (const NamedField& field : layout.fields) fields.emplace_back(std::string(field.name), field_text(field, entry));
    return fields;
}

// A name the layout lacks reads as 0 instead of failing.
std::uint64_t number(const EntryLayout& layout, std::string_view name, std::span<const std::uint8_t> entry) {
    const NamedField* field = layout.find(name);
    return field ? field_number(*field, entry) : 0;
}

// Notes accumulate, joined by "; ", so one dump can carry several findings.
void note(DumpedSection& section, const std::string& text) {
    section.note += (section.note.empty() ? "" : "; ") + text;
}

}  // namespace

// Positions stored in the section are offsets in the whole image. They are compared with offset
// plus a size, and subtracting offset turns them back into span indexes. Each failed structural
// check returns what has been gathered so far, with a note.
DumpedSection dump_meter_section(int product_code, std::size_t offset, std::span<const std::uint8_t> bytes) {
    DumpedSection section;
    section.name = std::string(section_slot(SectionKind::mbus_meters).name);
    section.offset = offset;
    section.size = bytes.size();
    const EntryLayout& header = meter_section_header();
    const EntryLayout& node_layout = meter_node_record();
    const EntryLayout& variable_layout = meter_variable_record(product_code);
    const EntryLayout& trailer_layout = meter_trailer();
    // The section is shorter than the 8-byte header, so nothing can be read; only name, offset and
    // size are filled.
    if (bytes.size() < header.size) {
        section.note = "cut short";
        return section;
    }
    section.fields = fields_of(header, bytes);
    const std::size_t end = offset + bytes.size();
    const std::size_t nodes_at = offset + header.size;
    const std::uint64_t first_node = number(header, "first_node", bytes);
    const std::uint64_t trailer_at = number(header, "trailer_position", bytes);
    // The node records must follow the header directly; e.g. a section at 1000 needs first_node
    // 1008.
    if (first_node != nodes_at) {
        section.note = "the first node record should start at " + std::to_string(nodes_at);
        return section;
    }
    if (trailer_at < nodes_at || trailer_at > end) {
        section.note = "the trailer position lies outside the section";
        return section;
    }
    // Each node has at least one variable, so the first node's first variable
    // record ends the node records.
    std::size_t variables_at = trailer_at;
    // A trailer position right after the header means no node records and no variable records.
    if (trailer_at > nodes_at) {
        if (trailer_at - nodes_at < node_layout.size) {
            section.note = "cut short in the first node record";
            return section;
        }
        variables_at = number(node_layout, "first_variable", bytes.subspan(header.size, node_layout.size));
        // The gap must hold a whole number of 23-byte node records. With nodes at 1008 and two
        // nodes, the first variable record must sit at 1054.
        if (variables_at < nodes_at + node_layout.size || variables_at > trailer_at ||
            (variables_at - nodes_at) % node_layout.size != 0) {
            section.note = "the node records do not end where the first variable record starts";
            return section;
        }
    }
    const std::size_t node_count = (variables_at - nodes_at) / node_layout.size;
    DumpedPart nodes{"nodes", node_count, {}};
    std::size_t variable_count = 0;
    for (std::size_t i = 0; i < node_count; ++i) {
        const auto entry = bytes.subspan(header.size + i * node_layout.size, node_layout.size);
        nodes.entries.push_back({i + 1, fields_of(node_layout, entry)});
        variable_count += number(node_layout, "variable_count", entry);
    }
    section.parts.push_back(std::move(nodes));
    // Comparing against a quotient keeps the product of count and record size out of the test.
    if (variable_count > (trailer_at - variables_at) / variable_layout.size) {
        section.note = "the variable records run past the trailer position";
        return section;
    }
    const std::size_t texts_at = variables_at + variable_count * variable_layout.size;
    DumpedPart variables{"variables", variable_count, {}};
    DumpedPart texts{"texts", 0, {}};
    for (std::size_t i = 0; i < variable_count; ++i) {
        // Subtracting offset turns the image position into an index into bytes.
        const auto entry = bytes.subspan(variables_at - offset + i * variable_layout.size, variable_layout.size);
        variables.entries.push_back({i + 1, fields_of(variable_layout, entry)});
        const std::uint64_t length = number(variable_layout, "text_length", entry);
        const std::uint64_t at = number(variable_layout, "text_position", entry);
        if (length == 0) continue;
        // A text must start no earlier than the end of the variable records and end by the
        // trailer. A text outside that range is noted and skipped, not treated as fatal.
        if (at < texts_at || at + length > trailer_at) {
            note(section, "the text of variable " + std::to_string(i + 1) + " lies outside the text area");
            continue;
        }
        // Stored last character first; shown in reading order.
        const auto stored = bytes.subspan(at - offset, length);
        const std::vector<std::uint8_t> reading(stored.rbegin(), stored.rend());
        // The width fits 16 bits because text_length is a one-byte field.
        const NamedField text{"vif_ascii", 0, static_cast<std::uint16_t>(length), FieldType::text};
        texts.entries.push_back({i + 1, {{"vif_ascii", field_text(text, reading)}}});
        // entry_count counts only the texts actually shown, while the variables part has its count
        // set up front.
        ++texts.entry_count;
    }
    section.parts.push_back(std::move(variables));
    section.parts.push_back(std::move(texts));
    // The bytes from the trailer position to the section end decide whether the trailer is whole,
    // cut short or absent. A missing trailer follows from append_mbus_meters when the build state
    // carries no trailer settings.
    const std::size_t after = end - trailer_at;
    if (after >= trailer_layout.size) {
        const auto entry = bytes.subspan(trailer_at - offset, trailer_layout.size);
        section.parts.push_back({"trailer", 1, {{1, fields_of(trailer_layout, entry)}}});
        if (after > trailer_layout.size)
            note(section, std::to_string(after - trailer_layout.size) + " bytes after the trailer");
    } else if (after > 0) {
        note(section, "the trailer is cut short");
    } else {
        note(section, "no trailer");
    }
    return section;
}

}  // namespace braidor::compiler
