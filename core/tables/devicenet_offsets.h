#pragma once
// The DeviceNet offsets (TFDefOffset, DNETM_DefOff.xml): for every slave of
// the network file, in its order, the PROFINET data-area byte that each of
// its input and output bytes goes to, or "None". Slaves are matched to the
// offsets file by position.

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

inline constexpr const char* kOffsetNone = "None";

struct DeviceNetBytes {
    std::vector<std::string> offsets;    // "None" or a byte number
    std::vector<std::string> mnemonics;
};

// One Nodo_DNET element of the offsets file as it stands: every row of its
// ByteIN and ByteOUT elements, in byte order.
struct DeviceNetNodeBytes {
    // The texts of one direction as the file holds them: views into the
    // document, which must outlive them.
    struct Texts {
        std::vector<std::string_view> offsets;
        std::vector<std::string_view> mnemonics;
    };
    Texts in;
    Texts out;
};
// The Nodo_DNET elements in file order; the k-th belongs to the k-th slave
// of the network file.
std::vector<DeviceNetNodeBytes> read_offset_nodes(const pugi::xml_document& offsets);

struct DeviceNetSlave {
    std::string id;
    int bytes_in = 0;
    int bytes_out = 0;
    std::string mnemonic;
    DeviceNetBytes in;
    DeviceNetBytes out;
};

class DeviceNetOffsets {
public:
    // The data area sizes: PROFINET_NB_IN bounds the input offsets,
    // PROFINET_NB_OUT the output offsets; 1438 when missing.
    void read_area_sizes(const std::string& parameter_file);
    void set_area_sizes(std::int64_t in, std::int64_t out) { area_in_ = in, area_out_ = out; }
    std::int64_t area_in() const { return area_in_; }
    std::int64_t area_out() const { return area_out_; }
    // The drop-down items of an offset: "None", "0" ... size - 1.
    std::vector<std::string> offset_items(bool output) const;

    // FormShow: the slaves from the network file, then their offsets from
    // the offsets file; what could not be read is named in the problems.
    std::vector<std::string> load(const std::filesystem::path& network_file, const std::filesystem::path& offsets_file);
    std::vector<std::string> load(const app::ProjectFiles& files);

    const std::vector<DeviceNetSlave>& slaves() const { return slaves_; }
    std::vector<DeviceNetSlave>& slaves() { return slaves_; }

    // Check_Data: every offset is "None" or a byte of its area, and no
    // output offset is used twice over all slaves.
    Status check(const app::UiTextTable& texts) const;

    std::string document_text() const;
    Status save(const std::filesystem::path& offsets_file) const;

    // A byte's row as its grid holds it after an edit: one step of the
    // history when it changed ("Input byte 3 of slave 5").
    void set_byte(int slave, bool output, int byte, std::string offset, std::string mnemonic);
    // Where an undone (redone) step was; nothing when there was no step.
    struct BytePlace {
        int slave = 0;
        bool output = false;
        int byte = 0;
    };
    bool can_undo() const { return history_.can_undo(); }
    const std::string& undo_text() const { return history_.undo_text(); }
    const std::string& redo_text() const { return history_.redo_text(); }
    std::optional<BytePlace> undo();
    std::optional<BytePlace> redo();

private:
    struct ByteChange {
        BytePlace place;
        std::string offset_before, mnemonic_before, offset_after, mnemonic_after;
    };
    void put(const BytePlace& place, const std::string& offset, const std::string& mnemonic);

    EditHistory<ByteChange> history_;
    std::int64_t area_in_ = 1438;
    std::int64_t area_out_ = 1438;
    std::vector<DeviceNetSlave> slaves_;
};

}  // namespace braidor::tables
