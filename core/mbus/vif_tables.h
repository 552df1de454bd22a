#pragma once
// The value information tables: the primary VIF table, the two extension
// tables reached through VIF FDh and FBh, and the table of combinable VIF
// extensions. Each is one constexpr array of CodeRow read by the functions
// below; nothing else knows a code.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace braidor::mbus {

inline constexpr int kNoIndex = -1;

// What a code does beyond giving a text, an index and a scale.
enum class CodeRole : std::uint8_t {
    Plain,
    TimePoint,         // primary 6Ch/6Dh: the text depends on the data coding
    TableFD,           // primary 7Dh: the first VIFE is looked up in the FD table
    TableFB,           // primary 7Bh: the first VIFE is looked up in the FB table
    PlainText,         // primary 7Ch: a plain-text unit follows the VIF
    Date,              // the value is a date (G/F) or time point (J/I)
    Phase,             // combinable 7Ch: the next VIFE names a phase
    ManufacturerVifes, // combinable 7Fh: the VIFEs after it are not standard
};

// Power of ten for the value: exponent = (code & mask) + offset.
struct Scale {
    bool on = false;
    std::uint8_t mask = 0;
    std::int8_t offset = 0;
};
constexpr Scale exp10(std::uint8_t mask, std::int8_t offset) { return {true, mask, offset}; }

// A range of codes first..last. The text is either one `text` for the whole
// range or `texts[code - first]`. The index is `index`, or index + (code -
// first) when `index_per_code` is set; kNoIndex when the row gives none.
struct CodeRow {
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    std::string_view text;
    std::span<const std::string_view> texts;
    int index = kNoIndex;
    bool index_per_code = false;
    Scale scale;
    CodeRole role = CodeRole::Plain;
};

// A table of rows with the row of each code (bit 7 cleared) found in one
// step through an index built from the rows when the program is compiled.
class CodeTable {
public:
    static constexpr std::uint8_t kNoRow = 0xFF;
    using Index = std::array<std::uint8_t, 128>;
    constexpr CodeTable(std::span<const CodeRow> rows, const Index& index) : rows_(rows), index_(&index) {}
    constexpr std::span<const CodeRow> rows() const { return rows_; }
    constexpr const CodeRow* find(std::uint8_t code) const {
        if (code >= index_->size() || (*index_)[code] == kNoRow) return nullptr;
        return &rows_[(*index_)[code]];
    }

private:
    std::span<const CodeRow> rows_;
    const Index* index_;
};

CodeTable primary_vif_table();    // by VIF with bit 7 cleared; index = Type of Data
CodeTable fd_vif_table();         // by first VIFE (bit 7 cleared) after VIF FDh; index = VIFE index
CodeTable fb_vif_table();         // by first VIFE (bit 7 cleared) after VIF FBh; index = VIFE index
CodeTable combinable_vife_table();// by VIFE (bit 7 cleared); index = VIFE index

// The one mechanism that reads a table (inline: a record reads it a few
// times).
inline const CodeRow* find_code(CodeTable table, std::uint8_t code) { return table.find(code); }

inline std::string_view code_text(const CodeRow& row, std::uint8_t code) {
    if (row.texts.empty()) return row.text;
    return row.texts[static_cast<std::size_t>(code - row.first)];
}

inline int code_index(const CodeRow& row, std::uint8_t code) {
    if (row.index == kNoIndex) return kNoIndex;
    return row.index_per_code ? row.index + (code - row.first) : row.index;
}

inline std::optional<int> code_exponent(const CodeRow& row, std::uint8_t code) {
    if (!row.scale.on) return std::nullopt;
    return (code & row.scale.mask) + row.scale.offset;
}

// Description of a time point (primary 6Ch/6Dh) by data coding; empty for
// codings that carry no date.
std::string_view time_point_text(int coding);

// Text appended for the phase VIFE that follows combinable 7Ch; empty when
// the code names no phase.
std::string_view phase_text(std::uint8_t code);

}  // namespace braidor::mbus
