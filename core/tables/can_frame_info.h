#pragma once
// The frame info of the CAN frame lists (TF_Rec_Info, CAN_Rec_Info.xml;
// TF_Sen_Info, CAN_Send_Info.xml): for each frame of the list, in list
// order, the byte of the converter's data area that each of its data bytes
// goes to (or comes from), or none. Row i of the info file belongs to frame
// i of the frame file.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/edit_history.h"
#include "common/result.h"

namespace braidor::app {
class UiTextTable;
class ProjectFiles;
}  // namespace braidor::app

namespace pugi {
class xml_document;
}

namespace braidor::tables {

enum class CanDirection { receive, send };

struct CanFrameBytes {
    std::string cob_id;  // as the frame list holds it
    int dimension = 0;   // 0 ... 8
    std::array<std::optional<int>, 8> positions{};  // nothing: not used
};

// The value a file holds for a byte that is not used.
inline constexpr int kCanByteNotUsed = 65535;

// One row of an info file as it stands: the texts of B1 ... B8, empty when
// an attribute is missing; views into the document.
using CanInfoRow = std::array<std::string_view, 8>;
// The rows of an info file in file order; row i belongs to frame i. The
// document must outlive them.
std::vector<CanInfoRow> read_info_rows(const pugi::xml_document& info);

class CanFrameInfo {
public:
    CanFrameInfo(CanDirection direction, int product_code) : direction_(direction), product_code_(product_code) {}

    CanDirection direction() const { return direction_; }
    // The data area size: 1024 for the SNMP variants, otherwise the
    // parameter file's PROFINET_NB_OUT (receive) or PROFINET_NB_IN (send),
    // 1439 when missing.
    void read_area_size(const std::string& parameter_file);
    std::int64_t area_size() const { return area_size_; }
    void set_area_size(std::int64_t size) { area_size_ = size; }

    // FormShow: the frames from the frame file, then their positions from the
    // info file. What could not be read is named in the returned problems.
    std::vector<std::string> load(const std::filesystem::path& frame_file, const std::filesystem::path& info_file);
    // The same for a whole project.
    std::vector<std::string> load(const app::ProjectFiles& files);

    const std::vector<CanFrameBytes>& frames() const { return frames_; }
    std::vector<CanFrameBytes>& frames() { return frames_; }
    // Byte k (1 ... 8) of frame f is within the frame's dimension.
    bool byte_in_use(int f, int k) const;
    // What the edit field of byte k shows: the position, or "none".
    std::string shown_text(int f, int k) const;
    // Edit exit: empty or "none" (any case) clears the byte; otherwise an
    // integer from 0 to the area size - 1 is stored; anything else is refused
    // with the byte's message and nothing changes.
    Status take_edit(int f, int k, const std::string& text, const app::UiTextTable& texts);

    // Check on OK: every stored position lies in the data area; on the
    // receive side no data-area byte is claimed by two CAN bytes.
    Status check(const app::UiTextTable& texts) const;

    std::string document_text() const;
    Status save(const std::filesystem::path& info_file) const;

    // Undo and redo of the edits taken since the last load: each changed
    // byte is one step ("Byte 3 of frame 0x181"). The frame of the step, or
    // nothing when there is no step.
    bool can_undo() const { return history_.can_undo(); }
    const std::string& undo_text() const { return history_.undo_text(); }
    const std::string& redo_text() const { return history_.redo_text(); }
    std::optional<int> undo();
    std::optional<int> redo();

private:
    struct ByteChange {
        int frame = 0;
        int byte = 1;
        std::optional<int> before;
        std::optional<int> after;
    };

    int text_base() const { return direction_ == CanDirection::receive ? 0 : 30; }

    CanDirection direction_;
    int product_code_;
    std::int64_t area_size_ = 1439;
    std::vector<CanFrameBytes> frames_;
    EditHistory<ByteChange> history_;
};

}  // namespace braidor::tables
