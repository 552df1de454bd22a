/*
 * Loads, edits, checks and saves the DeviceNet offsets. load builds one slave per network row,
 * fills its byte lists with None, then overlays the Nodo_DNET elements by position. set_byte, undo
 * and redo change single bytes through put and an edit history that load clears. check bounds
 * every offset by the area sizes, which read_area_sizes or set_area_sizes should set first.
 */
#include "tables/devicenet_offsets.h"

#include <algorithm>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "common/xml_file.h"
#include "tables/data_areas.h"
#include "tables/devicenet_tables.h"
#include "tables/table_file.h"

namespace braidor::tables {
namespace {

// Used for each data-area size the parameter file lacks, matching the members' initial values.
constexpr std::int64_t kAreaDefault = 1438;
// Serves both as the failure code and as the index of the text for an output offset claimed twice.
constexpr int kDuplicateOutput = 582;
// A slave may have up to 65535 bytes each way.
constexpr std::int64_t kMaxBytes = 65535;

DeviceNetNodeBytes::Texts read_bytes(pugi::xml_node holder) {
    DeviceNetNodeBytes::Texts bytes;
    // pugixml returns an empty string for an absent attribute, so a row without Offset or Mnemonic
    // yields an empty view.
    for (pugi::xml_node row : holder.children("row")) {
        bytes.offsets.emplace_back(row.attribute("Offset").value());
        bytes.mnemonics.emplace_back(row.attribute("Mnemonic").value());
    }
    return bytes;
}

// The first bytes of from, as many as to holds (extra rows are ignored).
void take_bytes(const DeviceNetNodeBytes::Texts& from, DeviceNetBytes& to) {
    // n is the shorter length. A node with 3 rows for a 5-byte slave fills bytes 0 to 2 and leaves
    // 3 and 4 as None, while a node with 8 rows fills all 5 bytes.
    const std::size_t n = std::min(from.offsets.size(), to.offsets.size());
    std::copy_n(from.offsets.begin(), n, to.offsets.begin());
    std::copy_n(from.mnemonics.begin(), n, to.mnemonics.begin());
}

void write_bytes(pugi::xml_node holder, const DeviceNetBytes& bytes) {
    for (std::size_t j = 0; j < bytes.offsets.size(); ++j) {
        pugi::xml_node row = holder.append_child("row");
        row.append_attribute("Offset").set_value(bytes.offsets[j].c_str());
        row.append_attribute("Mnemonic").set_value(bytes.mnemonics[j].c_str());
    }
}

// Case and surrounding blanks are ignored, so " none " counts as None.
bool is_none(const std::string& offset) { return to_upper_ascii(trim_view(offset)) == "NONE"; }

}  // namespace

std::vector<DeviceNetNodeBytes> read_offset_nodes(const pugi::xml_document& offsets) {
    std::vector<DeviceNetNodeBytes> nodes;
    // A node without ByteIN or ByteOUT gets empty lists for that direction, since the children of
    // a missing child are empty.
    for (pugi::xml_node node : document_root(offsets).children("Nodo_DNET"))
        nodes.push_back({read_bytes(node.child("ByteIN")), read_bytes(node.child("ByteOUT"))});
    return nodes;
}

void DeviceNetOffsets::read_area_sizes(const std::string& parameter_file) {
    const DataAreas areas = read_data_areas(parameter_file, kAreaDefault);
    area_in_ = areas.in;
    area_out_ = areas.out;
}

std::vector<std::string> DeviceNetOffsets::offset_items(bool output) const {
    // An output size of 4 gives None, 0, 1, 2, 3, and a size of 0 or below gives only None.
    const std::int64_t size = output ? area_out_ : area_in_;
    std::vector<std::string> items{kOffsetNone};
    for (std::int64_t i = 0; i < size; ++i) items.push_back(std::to_string(i));
    return items;
}

void DeviceNetOffsets::put(const BytePlace& place, const std::string& offset, const std::string& mnemonic) {
    DeviceNetSlave& slave = slaves_[static_cast<std::size_t>(place.slave)];
    DeviceNetBytes& bytes = place.output ? slave.out : slave.in;
    bytes.offsets[static_cast<std::size_t>(place.byte)] = offset;
    bytes.mnemonics[static_cast<std::size_t>(place.byte)] = mnemonic;
}

void DeviceNetOffsets::set_byte(int slave, bool output, int byte, std::string offset, std::string mnemonic) {
    // Out-of-range indexes are ignored, and so is an edit that changes neither text, so no empty
    // step is recorded.
    if (slave < 0 || slave >= static_cast<int>(slaves_.size())) return;
    const DeviceNetSlave& shown = slaves_[static_cast<std::size_t>(slave)];
    const DeviceNetBytes& bytes = output ? shown.out : shown.in;
    if (byte < 0 || byte >= static_cast<int>(bytes.offsets.size())) return;
    const auto at = static_cast<std::size_t>(byte);
    if (bytes.offsets[at] == offset && bytes.mnemonics[at] == mnemonic) return;
    // The before values are taken before put overwrites them, because undo restores them.
    ByteChange change{{slave, output, byte}, bytes.offsets[at], bytes.mnemonics[at], offset, mnemonic};
    put(change.place, offset, mnemonic);
    history_.record(std::string(output ? "Output" : "Input") + " byte " + std::to_string(byte) + " of slave " + shown.id,
                    std::move(change));
}

std::optional<DeviceNetOffsets::BytePlace> DeviceNetOffsets::undo() {
    // put reverses the step without recording a new one, so the history stays as undo left it.
    const ByteChange* change = history_.undo();
    if (!change) return std::nullopt;
    put(change->place, change->offset_before, change->mnemonic_before);
    return change->place;
}

std::optional<DeviceNetOffsets::BytePlace> DeviceNetOffsets::redo() {
    const ByteChange* change = history_.redo();
    if (!change) return std::nullopt;
    put(change->place, change->offset_after, change->mnemonic_after);
    return change->place;
}

std::vector<std::string> DeviceNetOffsets::load(const std::filesystem::path& network_file,
                                                const std::filesystem::path& offsets_file) {
    std::vector<std::string> problems;
    // Clearing both first means old history steps cannot point at the newly loaded slaves.
    slaves_.clear();
    history_.clear();
    pugi::xml_document network;
    const XmlLoad net_loaded = load_xml_file(network_file, network);
    // Only a malformed file is reported, and whatever rows the document holds are still read.
    if (net_loaded.state == XmlLoadState::malformed) problems.push_back(net_loaded.message);
    int number = 0;
    for (pugi::xml_node row : document_root(network).children("row")) {
        ++number;
        DeviceNetSlave slave;
        slave.id = row.attribute("ID").value();
        slave.mnemonic = row.attribute("Mnemonic").value();
        const auto in = parse_integer(trim_view(row.attribute("NB_IN").value()));
        const auto out = parse_integer(trim_view(row.attribute("NB_OUT").value()));
        // A bad count on either side leaves both counts at 0. The slave still takes its place, so
        // later slaves stay aligned with their Nodo_DNET by position.
        if (!in || !out || *in < 0 || *out < 0 || *in > kMaxBytes || *out > kMaxBytes) {
            problems.push_back(network_file.filename().string() + ": row " + std::to_string(number) +
                               " has no byte counts from 0 to 65535; the slave is shown without bytes");
        } else {
            slave.bytes_in = static_cast<int>(*in);
            slave.bytes_out = static_cast<int>(*out);
        }
        slave.in.offsets.assign(static_cast<std::size_t>(slave.bytes_in), kOffsetNone);
        slave.in.mnemonics.assign(static_cast<std::size_t>(slave.bytes_in), "");
        slave.out.offsets.assign(static_cast<std::size_t>(slave.bytes_out), kOffsetNone);
        slave.out.mnemonics.assign(static_cast<std::size_t>(slave.bytes_out), "");
        slaves_.push_back(std::move(slave));
    }

    pugi::xml_document offsets;
    const XmlLoad off_loaded = load_xml_file(offsets_file, offsets);
    if (off_loaded.state == XmlLoadState::malformed) problems.push_back(off_loaded.message);
    const std::vector<DeviceNetNodeBytes> nodes = read_offset_nodes(offsets);
    // Nodo_DNET elements beyond the slave count are ignored, and slaves beyond the node count keep
    // None.
    for (std::size_t k = 0; k < nodes.size() && k < slaves_.size(); ++k) {
        take_bytes(nodes[k].in, slaves_[k].in);
        take_bytes(nodes[k].out, slaves_[k].out);
    }
    return problems;
}

std::vector<std::string> DeviceNetOffsets::load(const app::ProjectFiles& files) {
    // The area sizes are updated even when a path is unavailable. In that case this returns no
    // problems and does not reload, so the slaves stay as they were.
    read_area_sizes(files.parameter_file().string());
    const auto network = files.path(app::ProjectFile::DNetMNet);
    const auto offsets = files.path(app::ProjectFile::DNetMDefOff);
    if (!network || !offsets) return {};
    return load(*network, *offsets);
}

Status DeviceNetOffsets::check(const app::UiTextTable& texts) const {
    // Offsets read from an older file may lie outside a data area that has
    // since shrunk, or may not be numbers at all.
    auto outside = [](const std::string& offset, std::int64_t size) {
        // None is always inside. A non-number, a negative value, or a value at or above the size
        // is outside, e.g. 1438 for an area of 1438.
        if (is_none(offset)) return false;
        const auto number = parse_integer(trim_view(offset));
        return !number || *number < 0 || *number >= size;
    };
    for (const DeviceNetSlave& slave : slaves_) {
        for (const auto* bytes : {&slave.in, &slave.out}) {
            const bool output = bytes == &slave.out;
            for (std::size_t j = 0; j < bytes->offsets.size(); ++j)
                if (outside(bytes->offsets[j], output ? area_out_ : area_in_))
                    return Failure{-1, std::string(output ? "Byte OUT" : "Byte IN") + " " + std::to_string(j) +
                                           " of ID " + slave.id + ": the offset " + bytes->offsets[j] +
                                           " is not None or a byte from 0 to " +
                                           std::to_string((output ? area_out_ : area_in_) - 1)};
        }
    }
    struct Claim {
        const DeviceNetSlave* slave;
        std::size_t byte;
    };
    // Keyed by output offset, each entry holds the first slave and byte that used it. Input
    // offsets may repeat.
    std::map<std::int64_t, Claim> claimed;
    for (const DeviceNetSlave& slave : slaves_) {
        for (std::size_t j = 0; j < slave.out.offsets.size(); ++j) {
            if (is_none(slave.out.offsets[j])) continue;
            // The first loop already rejected non-numbers, so the value_or fallback is not reached
            // here.
            const std::int64_t offset = parse_integer(trim_view(slave.out.offsets[j])).value_or(-1);
            // emplace inserts only a new offset. Otherwise at points to the earlier claim, which
            // names the first slave and byte in the failure.
            const auto [at, fresh] = claimed.emplace(offset, Claim{&slave, j});
            if (fresh) continue;
            const Claim& first = at->second;
            return Failure{kDuplicateOutput, texts[kDuplicateOutput] + "\n(First ID = " + first.slave->id +
                                                 " Byte = " + std::to_string(first.byte) + ", Second ID = " + slave.id +
                                                 " Byte = " + std::to_string(j) + ")"};
        }
    }
    return Status::success();
}

std::string DeviceNetOffsets::document_text() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Define_Offset");
    // The SW_VERSION comment follows the root element and takes its text from the DeviceNet
    // network table's version.
    doc.append_child(pugi::node_comment)
        .set_value(("SW_VERSION = " + table_version(devicenet_network_table(), 1)).c_str());
    for (const DeviceNetSlave& slave : slaves_) {
        pugi::xml_node node = root.append_child("Nodo_DNET");
        write_bytes(node.append_child("ByteIN"), slave.in);
        write_bytes(node.append_child("ByteOUT"), slave.out);
    }
    std::ostringstream out;
    // The XML declaration is left out, and children are indented by two spaces.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Status DeviceNetOffsets::save(const std::filesystem::path& offsets_file) const {
    return write_file_atomically(offsets_file, document_text());
}

}  // namespace braidor::tables
