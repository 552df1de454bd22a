/*
 * Holds, for one CAN direction, each frame's COB ID, dimension and up to eight optional byte
 * positions, read from the frames file and the info file. The ProjectFiles overload of load must
 * run first: it sets the area size that take_edit and check measure positions against, then fills
 * the frames. Edits go through take_edit, which records each real change so undo and redo can set
 * the byte back or forward again. check validates the whole set before document_text or save
 * writes every frame back as one row of B1 to B8.
 */
#include "tables/can_frame_info.h"

#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "common/xml_file.h"
#include "tables/can_frame_tables.h"
#include "tables/data_areas.h"
#include "tables/table_file.h"

namespace braidor::tables {
namespace {

// Handed to read_data_areas together with the parameter file when the area size is read.
constexpr std::int64_t kAreaDefault = 1439;
constexpr int kByteMessage = 352;    // + k: "Error Byte k!! Value have to be between 0 to "
constexpr int kOrNone = 361;         // " or none"
constexpr int kDuplicateFirst = 362;  // 362 ... 366: the duplicate message's parts

// The same direction decides the section that load reads, the area that bounds positions, and this
// root element name.
std::string root_name(CanDirection direction) {
    return direction == CanDirection::receive ? "Receive_Frames_Info" : "Send_Frames_Info";
}

std::string file_name(const std::filesystem::path& path) { return path.filename().string(); }

}  // namespace

// Rows come back in document order, and load pairs the n-th row with the n-th frame. An attribute
// a row lacks reads as empty text, which load then reports as not a byte position.
std::vector<CanInfoRow> read_info_rows(const pugi::xml_document& info) {
    static constexpr const char* kNames[] = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};
    std::vector<CanInfoRow> rows;
    for (pugi::xml_node row : document_root(info).children("row")) {
        CanInfoRow& bytes = rows.emplace_back();
        // The window writes B1 ... B8 in order: each search starts after the last found.
        pugi::xml_attribute hint = row.first_attribute();
        for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = row.attribute(kNames[k], hint).value();
    }
    return rows;
}

void CanFrameInfo::read_area_size(const std::string& parameter_file) {
    // These two product codes use a fixed area of 1024 and never read the parameter file.
    if (product_code_ == 15 || product_code_ == 34) {
        area_size_ = 1024;
        return;
    }
    const DataAreas areas = read_data_areas(parameter_file, kAreaDefault);
    // Receive frames map into the out area and send frames into the in area.
    area_size_ = direction_ == CanDirection::receive ? areas.out : areas.in;
}

std::optional<int> CanFrameInfo::undo() {
    const ByteChange* change = history_.undo();
    if (!change) return std::nullopt;
    // Bytes are numbered from 1, hence the minus one; the frame index is returned so the caller
    // can redraw that row.
    frames_[static_cast<std::size_t>(change->frame)].positions[static_cast<std::size_t>(change->byte - 1)] = change->before;
    return change->frame;
}

std::optional<int> CanFrameInfo::redo() {
    const ByteChange* change = history_.redo();
    if (!change) return std::nullopt;
    frames_[static_cast<std::size_t>(change->frame)].positions[static_cast<std::size_t>(change->byte - 1)] = change->after;
    return change->frame;
}

std::vector<std::string> CanFrameInfo::load(const std::filesystem::path& frame_file,
                                            const std::filesystem::path& info_file) {
    std::vector<std::string> problems;
    // Clearing the history as well means an undo can never write into frames from an earlier load.
    frames_.clear();
    history_.clear();
    pugi::xml_document frames_doc;
    const XmlLoad frames_loaded = load_xml_file(frame_file, frames_doc);
    // Only a malformed file is reported; other load states add no problem, and the rows that were
    // read are still used.
    if (frames_loaded.state == XmlLoadState::malformed) problems.push_back(frames_loaded.message);
    const char* section = direction_ == CanDirection::receive ? "Receive_Frames" : "Send_Frames";
    int number = 0;
    for (pugi::xml_node row : document_root(frames_doc).child(section).children("row")) {
        ++number;
        CanFrameBytes frame;
        frame.cob_id = row.attribute("Cob_Id").value();
        const auto dimension = parse_integer(trim_view(row.attribute("Dimension").value()));
        // A frame with a bad Dimension is still added, so frame numbering stays aligned with the
        // info rows. Its dimension keeps the value it was built with.
        if (!dimension || *dimension < 0 || *dimension > 8) {
            problems.push_back(file_name(frame_file) + ": row " + std::to_string(number) +
                               " has no Dimension from 0 to 8; its bytes are shown as not in use");
        } else {
            frame.dimension = static_cast<int>(*dimension);
        }
        frames_.push_back(std::move(frame));
    }

    pugi::xml_document info_doc;
    const XmlLoad info_loaded = load_xml_file(info_file, info_doc);
    if (info_loaded.state == XmlLoadState::malformed) problems.push_back(info_loaded.message);
    std::size_t i = 0;
    for (const CanInfoRow& row : read_info_rows(info_doc)) {
        // Info rows beyond the number of frames are ignored, and frames without an info row keep
        // their built positions.
        if (i >= frames_.size()) break;
        CanFrameBytes& frame = frames_[i++];
        for (int k = 1; k <= frame.dimension; ++k) {
            const std::string name = "B" + std::to_string(k);
            const auto value = parse_integer(trim_view(row[static_cast<std::size_t>(k - 1)]));
            // kCanByteNotUsed is the largest value accepted, and it marks the byte as unused by
            // leaving its position empty.
            if (!value || *value < 0 || *value > kCanByteNotUsed) {
                // i has already been incremented, so the row number in the message counts from 1.
                problems.push_back(file_name(info_file) + ": row " + std::to_string(i) + " " + name +
                                   " is not a byte position; it is shown as not used");
                continue;
            }
            if (*value != kCanByteNotUsed) frame.positions[static_cast<std::size_t>(k - 1)] = static_cast<int>(*value);
        }
    }
    return problems;
}

std::vector<std::string> CanFrameInfo::load(const app::ProjectFiles& files) {
    read_area_size(files.parameter_file().string());
    const bool receive = direction_ == CanDirection::receive;
    const auto frames = files.path(receive ? app::ProjectFile::CanRecFrames : app::ProjectFile::CanSendFrames);
    const auto info = files.path(receive ? app::ProjectFile::CanRecInfo : app::ProjectFile::CanSendInfo);
    // If either file has no path, this returns no problems and leaves the frames and the history
    // as they were.
    if (!frames || !info) return {};
    return load(*frames, *info);
}

// f is a 0-based frame index and k a 1-based byte number; bytes past the frame's dimension count
// as not in use.
bool CanFrameInfo::byte_in_use(int f, int k) const {
    return f >= 0 && f < static_cast<int>(frames_.size()) && k >= 1 && k <= frames_[static_cast<std::size_t>(f)].dimension;
}

std::string CanFrameInfo::shown_text(int f, int k) const {
    if (!byte_in_use(f, k)) return "none";
    const auto& position = frames_[static_cast<std::size_t>(f)].positions[static_cast<std::size_t>(k - 1)];
    return position ? std::to_string(*position) : "none";
}

Status CanFrameInfo::take_edit(int f, int k, const std::string& text, const app::UiTextTable& texts) {
    // Text typed into a byte that is not in use is accepted and ignored.
    if (!byte_in_use(f, k)) return Status::success();
    auto& position = frames_[static_cast<std::size_t>(f)].positions[static_cast<std::size_t>(k - 1)];
    const auto take = [&](std::optional<int> value) {
        // An edit that does not change the value records nothing, so undo only ever steps over
        // real changes.
        if (value == position) return Status::success();
        history_.record("Byte " + std::to_string(k) + " of frame " + frames_[static_cast<std::size_t>(f)].cob_id,
                        ByteChange{f, k, position, value});
        position = value;
        return Status::success();
    };
    const std::string_view value = trim_view(text);
    // Empty text or "none" in any letter case clears the position.
    if (value.empty() || to_upper_ascii(value) == "NONE") return take(std::nullopt);
    const auto number = parse_integer(value);
    if (number && *number >= 0 && *number < area_size_) return take(static_cast<int>(*number));
    // Each byte has its own message: byte 3 uses 352 + 3 = 355, plus text_base(). With an area
    // size of 1439, the input "1439" is refused, and the message names 1438 as the highest allowed
    // value.
    const int message = kByteMessage + text_base() + k;
    return Failure{message, texts[message] + std::to_string(area_size_ - 1) + texts[kOrNone + text_base()]};
}

// Only the first fault is returned. A position at or above the area size fails in either
// direction; duplicate positions are checked only for receive frames.
Status CanFrameInfo::check(const app::UiTextTable& texts) const {
    struct Claim {
        std::size_t frame;
        int byte;
    };
    std::map<int, Claim> claimed;
    for (std::size_t f = 0; f < frames_.size(); ++f) {
        const CanFrameBytes& frame = frames_[f];
        for (int k = 1; k <= frame.dimension; ++k) {
            const auto& position = frame.positions[static_cast<std::size_t>(k - 1)];
            if (!position) continue;
            if (*position >= area_size_) {
                const int message = kByteMessage + text_base() + k;
                return Failure{message, "COB ID " + frame.cob_id + ": " + texts[message] +
                                            std::to_string(area_size_ - 1) + texts[kOrNone + text_base()]};
            }
            if (direction_ != CanDirection::receive) continue;
            // The map keeps the first frame and byte that claimed each position. For example, if
            // frame A byte 2 holds 10 and frame B byte 1 also holds 10, the message names 10, B,
            // byte 1, A and byte 2.
            const auto [at, fresh] = claimed.emplace(*position, Claim{f, k});
            if (fresh) continue;
            const Claim& first = at->second;
            return Failure{kDuplicateFirst, texts[kDuplicateFirst] + std::to_string(*position) +
                                                texts[kDuplicateFirst + 1] + frame.cob_id + texts[kDuplicateFirst + 2] +
                                                std::to_string(k) + texts[kDuplicateFirst + 3] +
                                                frames_[first.frame].cob_id + texts[kDuplicateFirst + 4] +
                                                std::to_string(first.byte)};
        }
    }
    return Status::success();
}

std::string CanFrameInfo::document_text() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(root_name(direction_).c_str());
    doc.append_child(pugi::node_comment)
        .set_value(("SW_VERSION = " + table_version(can_receive_table(), product_code_)).c_str());
    for (const CanFrameBytes& frame : frames_) {
        pugi::xml_node row = root.append_child("row");
        // All eight attributes are always written, whatever the dimension.
        for (int k = 1; k <= 8; ++k) {
            const auto& position = frame.positions[static_cast<std::size_t>(k - 1)];
            // Bytes past the dimension, and empty positions, are written as kCanByteNotUsed, which
            // load reads back as empty.
            const int value = k <= frame.dimension && position ? *position : kCanByteNotUsed;
            row.append_attribute(("B" + std::to_string(k)).c_str()).set_value(std::to_string(value).c_str());
        }
    }
    std::ostringstream out;
    // The text has no XML declaration and is indented by two spaces.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Status CanFrameInfo::save(const std::filesystem::path& info_file) const {
    // The whole document is built in memory first and then handed over in a single
    // write_file_atomically call.
    return write_file_atomically(info_file, document_text());
}

}  // namespace braidor::tables
