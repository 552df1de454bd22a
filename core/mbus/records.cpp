/*
 * Splits the record bytes of a variable data response into records and turns each one into a
 * TVariable_MBus. read_records drives a Cursor over the data. For each record, read_raw_record
 * takes the DIF, DIFEs, VIF, plain-text unit, VIFEs and data as views of the input and reports
 * whether it is a record, a filler, the start of manufacturer data or the end of the list. Records
 * are first gathered raw in a batch; then the vector grows once and fill_record decodes each
 * record in place. It takes field bits from the DIF and DIFEs, a description and exponent from the
 * VIF tables, and a value text as date, scaled number or raw text. A stop keeps the records
 * already read and fills only RecordListEnd::stopped.
 */
#include "mbus/records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

#include "common/encoding.h"
#include "mbus/names.h"
#include "mbus/values.h"
#include "mbus/vif_tables.h"

namespace braidor::mbus {
namespace {

// The high bit of a DIF, DIFE, VIF or VIFE: when set, one more extension byte follows.
constexpr std::uint8_t kExtensionBit = 0x80;
// These DIF values are handled before the data coding is looked at: 0Fh and 1Fh hand the remaining
// bytes to the manufacturer, and 2Fh is a one-byte filler.
constexpr std::uint8_t kDifManufacturerData = 0x0F;
constexpr std::uint8_t kDifMoreRecordsFollow = 0x1F;
constexpr std::uint8_t kDifIdleFiller = 0x2F;
constexpr std::uint8_t kVifPlainTextCode = 0x7C;
// VIF bytes with the extension bit set that select the FB and FD extension tables; vif_value
// compares whole bytes against them.
constexpr std::uint8_t kVifFB = 0xFB;
constexpr std::uint8_t kVifFD = 0xFD;
// After these two VIFs, meaning_of does not read the VIFEs as combinable VIFEs.
constexpr std::uint8_t kVifAny = 0xFE;
constexpr std::uint8_t kVifManufacturerCode = 0xFF;

// Reads forward through the data and never past its end.
class Cursor {
public:
    explicit Cursor(Bytes data) : data_(data) {}
    bool at_end() const { return position_ >= data_.size(); }
    std::size_t position() const { return position_; }
    // Yields the next byte and moves past it, or returns nullopt at the end without moving.
    std::optional<std::uint8_t> byte() {
        if (at_end()) return std::nullopt;
        return data_[position_++];
    }
    std::optional<Bytes> bytes(std::size_t count) {
        // All or nothing: when fewer than count bytes remain, nothing is taken and the position
        // stays. position_ never exceeds the size, so the subtraction cannot wrap.
        if (data_.size() - position_ < count) return std::nullopt;
        const Bytes taken = data_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    // Takes everything left and leaves the cursor at the end, so at_end() holds afterwards.
    Bytes rest() {
        const Bytes taken = data_.subspan(position_);
        position_ = data_.size();
        return taken;
    }

private:
    Bytes data_;
    std::size_t position_ = 0;
};

// One record as it stands in the telegram: every part is a view of the
// telegram's bytes.
struct RawRecord {
    std::uint8_t dif = 0;
    // Empty when the DIF has no extension bit, otherwise up to kMaxExtensions bytes.
    Bytes difes;
    std::uint8_t vif = 0;
    Bytes plain_text_unit;  // telegram order (reversed reading order)
    Bytes vifes;
    // Read only when the coding has no fixed length; otherwise it stays 0, and append_data_coding
    // and append_non_numeric_text receive that 0.
    std::uint8_t lvar = 0;
    Bytes data;
};

// Skipped covers the 2Fh filler and special-coding records with an extension bit: their bytes are
// consumed, but no TVariable_MBus is made.
enum class Outcome { Record, Skipped, ManufacturerData, EndOfList };

// Why the record list ended early; its text is made only then.
enum class Stop { None, Truncated, EndDif, TooManyDifes, TooManyVifes, ReservedLength, Selection };

struct Step {
    Outcome outcome;
    Stop stop = Stop::None;
};

// start is the position of the record's DIF in the frame (offset plus cursor position). A stop at
// data[3] with offset 19 therefore reads "at byte 22".
std::string stop_text(Stop stop, const RawRecord& raw, std::size_t start) {
    const std::string at = " at byte " + std::to_string(start);
    switch (stop) {
        case Stop::Truncated:
            return "The telegram ends inside the record" + at + "; the records before it are kept.";
        case Stop::EndDif:
            return "The DIF " + dollar_hex(raw.dif) + at + " ends the record list.";
        case Stop::TooManyDifes:
            return "The record" + at + " has more than ten DIFEs; reading stops there.";
        case Stop::TooManyVifes:
            return "The record" + at + " has more than ten VIFEs; reading stops there.";
        case Stop::ReservedLength:
            return "The record" + at + " has the reserved length byte " + dollar_hex(raw.lvar) +
                   ", whose data length is unknown; reading stops there.";
        case Stop::Selection:
            return "The readout selection (data coding 8)" + at + " ends the record list.";
        case Stop::None:
            break;
    }
    return {};
}

// Reads an extension chain (DIFEs or VIFEs) while the previous byte had its
// extension bit set, as a view of the data. Stop::Truncated when the data
// ends inside it, `too_long` when it is longer than kMaxExtensions.
Stop read_extensions(Cursor& cursor, bool extended, Bytes data, Bytes& chain, Stop too_long) {
    // Remembers where the chain begins, so the view can be cut from data afterwards instead of
    // being collected byte by byte.
    const std::size_t first = cursor.position();
    std::size_t count = 0;
    while (extended) {
        const auto next = cursor.byte();
        if (!next) return Stop::Truncated;
        // The limit is checked after a byte was read. Ten extensions whose last one has its
        // extension bit clear pass; an eleventh byte returns too_long.
        if (count == static_cast<std::size_t>(kMaxExtensions)) return too_long;
        ++count;
        extended = (*next & kExtensionBit) != 0;
    }
    // The cursor runs over the same data, so its positions index data directly.
    chain = data.subspan(first, count);
    return Stop::None;
}

// Precondition: the cursor is not at its end, since the DIF is taken without a check; read_records
// calls this only while !at_end().
Step read_raw_record(Cursor& cursor, Bytes all, RawRecord& raw) {
    constexpr Step truncated{Outcome::EndOfList, Stop::Truncated};
    raw.dif = *cursor.byte();
    if (raw.dif == kDifManufacturerData || raw.dif == kDifMoreRecordsFollow) return {Outcome::ManufacturerData};
    if (raw.dif == kDifIdleFiller) return {Outcome::Skipped};
    const int coding = raw.dif & 0x0F;
    // A special coding without the extension bit ends the list. With the extension bit, the record
    // is read in full below and then skipped.
    if (coding == kCodingSpecial && !(raw.dif & kExtensionBit)) return {Outcome::EndOfList, Stop::EndDif};

    if (const Stop stop = read_extensions(cursor, (raw.dif & kExtensionBit) != 0, all, raw.difes, Stop::TooManyDifes);
        stop != Stop::None)
        return {Outcome::EndOfList, stop};

    const auto vif = cursor.byte();
    if (!vif) return truncated;
    raw.vif = *vif;
    // The plain-text unit sits between the VIF and the VIFEs as a length byte followed by that
    // many characters. Masking with 7Fh finds it whether or not the extension bit is set.
    if ((raw.vif & 0x7F) == kVifPlainTextCode) {
        const auto length = cursor.byte();
        if (!length) return truncated;
        const auto unit = cursor.bytes(*length);
        if (!unit) return truncated;
        raw.plain_text_unit = *unit;
    }
    if (const Stop stop = read_extensions(cursor, (raw.vif & kExtensionBit) != 0, all, raw.vifes, Stop::TooManyVifes);
        stop != Stop::None)
        return {Outcome::EndOfList, stop};

    // Codings without a fixed length take an LVAR byte that variable_length turns into a byte
    // count. A reserved LVAR stops the list, because the next record's start cannot be found.
    std::optional<int> length = fixed_data_length(coding);
    if (!length) {
        const auto lvar = cursor.byte();
        if (!lvar) return truncated;
        raw.lvar = *lvar;
        length = variable_length(raw.lvar);
        if (!length) return {Outcome::EndOfList, Stop::ReservedLength};
    }
    const auto data = cursor.bytes(static_cast<std::size_t>(*length));
    if (!data) return truncated;
    raw.data = *data;

    // The data was consumed before these checks, so a skipped record leaves the cursor on the next
    // DIF.
    if (coding == kCodingSpecial) return {Outcome::Skipped};
    if (coding == kCodingSelection) return {Outcome::EndOfList, Stop::Selection};
    return {Outcome::Record};
}

// Characters from the telegram, reversed into reading order, as UTF-8.
template <class Text>
void append_in_reading_order(Text& out, Bytes bytes) {
    // Pure 7-bit text is copied reversed straight into the extended space. Any byte of 80h or more
    // sends the whole reversed text through the CP1252 conversion instead. For example, the bytes
    // 'h', 'W', 'k' give "kWh".
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; });
    if (ascii) {
        char* end = out.extend(bytes.size());
        // i-- > 0 walks from the last byte down to index 0 without wrapping the unsigned index.
        for (std::size_t i = bytes.size(); i-- > 0;) *end++ = static_cast<char>(bytes[i]);
        return;
    }
    const std::string reversed(bytes.rbegin(), bytes.rend());
    out += cp1252_to_utf8(reversed);
}

// "$" and two hexadecimal digits for each byte, each followed by a blank
// when `blank` is set.
template <class Text>
void append_dollar_hex(Text& out, Bytes bytes, bool blank) {
    if (bytes.empty()) return;
    // Space is reserved once: three characters per byte, or four with the blank, so two bytes with
    // blanks take eight characters.
    char* end = out.extend((blank ? 4 : 3) * bytes.size());
    for (std::uint8_t byte : bytes) {
        *end++ = '$';
        end = put_hex(end, byte);
        if (blank) *end++ = ' ';
    }
}

template <class Text>
void append_hex(Text& out, Bytes bytes) {
    if (bytes.empty()) return;
    // Two hex characters per byte, with no separator.
    char* end = out.extend(2 * bytes.size());
    for (std::uint8_t byte : bytes) end = put_hex(end, byte);
}

// Description, indices and scale, built from the VIF and the VIFEs; the
// description is written straight into the record.
struct Meaning {
    // The index of the primary VIF row; for FB and FD VIFs it is the index of that primary row,
    // not of the VIFE.
    int type_data = kNoIndex;
    // The first real index found among the extension rows.
    std::optional<int> vife_index;
    // The sum of the exponents of all applied rows; the raw value is later scaled by ten to this
    // power.
    int exponent = 0;
    bool is_date = false;
};

// Rows without an exponent leave the scale unchanged; a date role makes fill_record try a date
// text before a number.
void apply_row(Meaning& meaning, const CodeRow& row, std::uint8_t code) {
    if (const auto exponent = code_exponent(row, code)) meaning.exponent += *exponent;
    if (row.role == CodeRole::Date) meaning.is_date = true;
}

void set_vife_index(Meaning& meaning, int index) {
    // Only the first real index is kept: later VIFEs and kNoIndex never overwrite it.
    if (!meaning.vife_index && index != kNoIndex) meaning.vife_index = index;
}

// Combinable VIFEs from `first` on: texts appended, index and scale.
template <class Text>
void apply_combinable(Meaning& meaning, Text& description, Bytes vifes, std::size_t first) {
    for (std::size_t i = first; i < vifes.size(); ++i) {
        // The extension bit is masked off before the lookup, so 93h and 13h find the same row.
        const auto code = static_cast<std::uint8_t>(vifes[i] & 0x7F);
        const CodeRow* row = find_code(combinable_vife_table(), code);
        if (!row) {
            description = " - Reserved";
            continue;
        }
        // A phase row consumes the following VIFE as its argument, so i skips past it; a phase
        // VIFE that comes last adds nothing.
        if (row->role == CodeRole::Phase) {
            if (i + 1 < vifes.size()) description += phase_text(static_cast<std::uint8_t>(vifes[++i] & 0x7F));
            continue;
        }
        description += code_text(*row, code);
        set_vife_index(meaning, code_index(*row, code));
        apply_row(meaning, *row, code);
        // What follows is the manufacturer's, not the standard's.
        if (row->role == CodeRole::ManufacturerVifes) break;
    }
}

template <class Text>
Meaning meaning_of(const RawRecord& raw, Text& description) {
    Meaning meaning;
    const auto primary_code = static_cast<std::uint8_t>(raw.vif & 0x7F);
    // The lookup is used without a null check, so the primary table must have a row for every
    // 7-bit code.
    const CodeRow& primary = *find_code(primary_vif_table(), primary_code);
    meaning.type_data = code_index(primary, primary_code);

    std::size_t first_combinable = 0;
    // FD and FB VIFs take their meaning from the first VIFE, looked up in their own table, so the
    // combinable VIFEs start at the second one. With no VIFE or an unknown code, the text is
    // "Reserved" and no index is set.
    if (primary.role == CodeRole::TableFD || primary.role == CodeRole::TableFB) {
        first_combinable = 1;
        const CodeTable table = primary.role == CodeRole::TableFD ? fd_vif_table() : fb_vif_table();
        const CodeRow* row = nullptr;
        std::uint8_t code = 0;
        if (!raw.vifes.empty()) {
            code = static_cast<std::uint8_t>(raw.vifes[0] & 0x7F);
            row = find_code(table, code);
        }
        if (row) {
            description += code_text(*row, code);
            set_vife_index(meaning, code_index(*row, code));
            apply_row(meaning, *row, code);
        } else {
            description += "Reserved";
        }
    } else if (primary.role == CodeRole::TimePoint) {
        // Time-point VIFs take their text from the data coding, and their value is read as a date
        // and time.
        description += time_point_text(raw.dif & 0x0F);
        meaning.is_date = true;
    } else {
        description += code_text(primary, primary_code);
        apply_row(meaning, primary, primary_code);
    }

    // Combinable VIFEs follow only a VIF with its extension bit set; FEh and FFh are excluded, so
    // their VIFEs add no description.
    const bool takes_combinable = (raw.vif & kExtensionBit) && raw.vif != kVifAny && raw.vif != kVifManufacturerCode;
    if (takes_combinable) apply_combinable(meaning, description, raw.vifes, first_combinable);
    return meaning;
}

// Sorts the VIF by its 7-bit code into FD table, FB table, manufacturer, plain text or primary,
// ignoring the extension bit.
int caso_vif(std::uint8_t vif) {
    switch (vif & 0x7F) {
        case 0x7D: return kVifTableFD;
        case 0x7B: return kVifTableFB;
        case 0x7F: return kVifManufacturer;
        case kVifPlainTextCode: return kVifPlainText;
        default: return kVifPrimary;
    }
}

// Returns the VIF byte itself, extension bit kept, for codes below 7Bh, and the first VIFE byte
// for FBh and FDh; otherwise -1. For example, VIF 93h gives 147, VIF FDh with VIFE 17h gives 23,
// and VIF 7Ch gives -1.
int vif_value(const RawRecord& raw) {
    if (raw.vif == kVifFB || raw.vif == kVifFD) return raw.vifes.empty() ? -1 : raw.vifes[0];
    const int code = raw.vif & 0x7F;
    return code < 0x7B ? raw.vif : -1;
}

// The value text of data without a number: characters for ASCII strings,
// hexadecimal (most significant byte first) for BCD that is not decimal and
// for the other variable-length data, nothing for coding 0.
template <class Text>
void append_non_numeric_text(Text& out, int coding, std::uint8_t lvar, Bytes data) {
    // LVAR up to BFh marks a character string, which is returned in reading order.
    if (coding == kCodingVariable && lvar <= 0xBF) return append_in_reading_order(out, data);
    // Only BCD and variable-length data reach the hex output; any other coding without a number
    // leaves the value text empty.
    if (!is_bcd_coding(coding) && coding != kCodingVariable) return;
    if (coding == kCodingVariable && lvar >= 0xD0 && lvar <= 0xDF) out += '-';
    write_hex_most_significant_first(out.extend(2 * data.size()), data);
}

// A number's text with the caller's decimal separator in place of ".".
template <class Text>
void append_with_separator(Text& out, std::string_view digits, std::string_view separator) {
    // With "." the text is copied unchanged; otherwise only the first "." is replaced. For
    // example, "12.50" with "," gives "12,50".
    const std::size_t point = separator == "." ? std::string_view::npos : digits.find('.');
    if (point == std::string_view::npos) {
        out += digits;
        return;
    }
    out += digits.substr(0, point);
    out += separator;
    out += digits.substr(point + 1);
}

template <class Text>
void append_data_coding(Text& out, int coding, std::uint8_t lvar) {
    // Joins head, optional count and tail. The count is written into four reserved characters and
    // the unused ones are cut, so a count of 12 extends by 4 and then shortens by 2.
    const CodingTextPieces pieces = data_coding_pieces(coding, lvar);
    out += pieces.head;
    if (pieces.count) {
        char* end = out.extend(4);
        out.shorten(4 - static_cast<std::size_t>(std::to_chars(end, end + 4, *pieces.count).ptr - end));
    }
    out += pieces.tail;
}

void fill_record(TVariable_MBus& record, const RawRecord& raw, const RecordOptions& options) {
    const int coding = raw.dif & 0x0F;
    record.dif = raw.dif;
    append_dollar_hex(record.DIF, Bytes(&raw.dif, 1), false);
    // DIF bits 4–5 hold the function field, and bit 6 holds the lowest storage bit.
    record.function_fild = (raw.dif >> 4) & 0x03;
    record.FunctionFieldStr += function_text(record.function_fild);
    record.storage_number = (raw.dif >> 6) & 0x01;
    for (std::size_t k = 0; k < raw.difes.size(); ++k) {
        const std::uint8_t dife = raw.difes[k];
        // DIFE k puts its storage nibble above the bits already held (shift 1 + 4k, written as 2
        // times the nibble shifted by 4k), its tariff bits at 2k and its device bit at k. For
        // example, DIF 40h with DIFE 01h gives storage number 1 + 2 = 3.
        record.storage_number += std::uint64_t{2} * (dife & 0x0Fu) << (4 * k);
        record.tarif += static_cast<std::uint32_t>((dife >> 4) & 0x03) << (2 * k);
        record.device += static_cast<std::uint32_t>((dife >> 6) & 0x01) << k;
    }
    append_dollar_hex(record.DIFE, raw.difes, true);
    record.numdife = static_cast<int>(raw.difes.size());

    record.VIF = raw.vif;
    record.casovif = caso_vif(raw.vif);
    record.vifvalue = vif_value(raw);
    append_dollar_hex(record.VIFE, raw.vifes, true);
    record.numvife = static_cast<int>(raw.vifes.size());
    // The first VIFE byte as read, extension bit included, or 0 when there is none.
    record.PrinVIFE = raw.vifes.empty() ? 0 : raw.vifes[0];
    // Stays empty unless the VIF carried a plain-text unit.
    append_in_reading_order(record.VIF_ASCII, raw.plain_text_unit);

    record.nbyte = static_cast<int>(raw.data.size());
    append_hex(record.totdati, raw.data);
    record.Is_BCD = is_bcd_coding(coding);
    append_data_coding(record.DataFieldStr, coding, raw.lvar);

    // The description is appended to Desc_Type_Data directly, while the indices and the exponent
    // come back in Meaning.
    const Meaning meaning = meaning_of(raw, record.Desc_Type_Data);
    record.type_data = meaning.type_data;
    record.Type_Data_Vife = meaning.vife_index.value_or(0);

    std::optional<std::string_view> date;
    std::array<char, kDateTimeTextMax> date_buffer;
    // A date that date_time_chars cannot render falls through to the numeric text, and then to the
    // raw text.
    if (meaning.is_date) date = date_time_chars(coding, raw.data, date_buffer);
    if (date) {
        record.ValueStr += *date;
    } else if (const auto raw_number = raw_value(coding, raw.lvar, raw.data)) {
        // The value text is formed from the raw number and the exponent, not from numeric_value.
        record.numeric_value = scale_by_power_of_ten(*raw_number, meaning.exponent);
        std::array<char, kNumberTextMax> buffer;
        append_with_separator(record.ValueStr, scaled_number_chars(*raw_number, meaning.exponent, buffer),
                              options.decimal_separator);
    } else {
        append_non_numeric_text(record.ValueStr, coding, raw.lvar, raw.data);
    }
    // Empty options leave datagiorno and tempo as they were.
    if (!options.decoded_date.empty()) record.datagiorno = options.decoded_date;
    if (!options.decoded_time.empty()) record.tempo = options.decoded_time;
}

}  // namespace

RecordListEnd read_records(std::span<const std::uint8_t> data, std::vector<TVariable_MBus>& records,
                           const RecordOptions& options, std::size_t offset) {
    // Records are read in batches: the count of a batch is known before its
    // records are made, so that each is made in place in its final slot.
    // A telegram holds at most 255 bytes of records, so one batch takes all
    // of them; the slots are made only as they are used.
    constexpr std::size_t kBatch = 128;
    // The union keeps RawRecord from being constructed in all 128 slots up front. Each slot is
    // built by placement new when a record is read into it, and the static_assert allows the slots
    // to be left without destruction.
    union Slot {
        Slot() {}
        RawRecord raw;
    };
    static_assert(std::is_trivially_destructible_v<RawRecord>);
    Slot batch[kBatch];
    RecordListEnd end;
    Cursor cursor(data);
    bool ended = false;
    // The outer loop runs again only when a batch of kBatch records filled before the data ended.
    while (!ended && !cursor.at_end()) {
        std::size_t count = 0;
        while (count < kBatch && !ended && !cursor.at_end()) {
            // A skipped record leaves count unchanged, so the next record is built over it in the
            // same slot.
            RawRecord& raw = *new (&batch[count].raw) RawRecord{};
            // Taken before reading, so the stop text names the record's first byte.
            const std::size_t start = offset + cursor.position();
            const Step step = read_raw_record(cursor, data, raw);
            switch (step.outcome) {
                case Outcome::Record:
                    ++count;
                    break;
                case Outcome::Skipped:
                    break;
                case Outcome::ManufacturerData: {
                    end.manufacturer_data = true;
                    // Only 1Fh sets more_follows; 0Fh also hands the remaining bytes over as
                    // manufacturer data.
                    end.more_follows = raw.dif == kDifMoreRecordsFollow;
                    const Bytes rest = cursor.rest();
                    end.manufacturer_bytes.assign(rest.begin(), rest.end());
                    ended = true;
                    break;
                }
                case Outcome::EndOfList:
                    // The record that stopped the list is not counted, so a truncated or reserved
                    // record never reaches fill_record.
                    end.stopped = stop_text(step.stop, raw, start);
                    ended = true;
                    break;
            }
        }
        // Growth at least doubles the capacity, which keeps repeated calls on one vector
        // amortized; the whole batch fits, so emplace_back never reallocates partway through it.
        if (records.capacity() < records.size() + count)
            records.reserve(std::max(records.size() + count, 2 * records.capacity()));
        // Each record is decoded straight into its new slot; the raw views still point into data,
        // which is valid for the whole call.
        for (std::size_t i = 0; i < count; ++i) fill_record(records.emplace_back(), batch[i].raw, options);
    }
    return end;
}

}  // namespace braidor::mbus
