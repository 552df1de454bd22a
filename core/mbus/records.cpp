#include "mbus/records.h"

#include <optional>

#include "common/encoding.h"
#include "mbus/names.h"
#include "mbus/values.h"
#include "mbus/vif_tables.h"

namespace braidor::mbus {
namespace {

constexpr std::uint8_t kExtensionBit = 0x80;
constexpr std::uint8_t kDifManufacturerData = 0x0F;
constexpr std::uint8_t kDifMoreRecordsFollow = 0x1F;
constexpr std::uint8_t kDifIdleFiller = 0x2F;
constexpr std::uint8_t kVifPlainTextCode = 0x7C;
constexpr std::uint8_t kVifFB = 0xFB;
constexpr std::uint8_t kVifFD = 0xFD;
constexpr std::uint8_t kVifAny = 0xFE;
constexpr std::uint8_t kVifManufacturerCode = 0xFF;

// Reads forward through the data and never past its end.
class Cursor {
public:
    explicit Cursor(Bytes data) : data_(data) {}
    bool at_end() const { return position_ >= data_.size(); }
    std::size_t position() const { return position_; }
    std::optional<std::uint8_t> byte() {
        if (at_end()) return std::nullopt;
        return data_[position_++];
    }
    std::optional<Bytes> bytes(std::size_t count) {
        if (data_.size() - position_ < count) return std::nullopt;
        const Bytes taken = data_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    Bytes rest() {
        const Bytes taken = data_.subspan(position_);
        position_ = data_.size();
        return taken;
    }

private:
    Bytes data_;
    std::size_t position_ = 0;
};

// One record as it stands in the telegram.
struct RawRecord {
    std::uint8_t dif = 0;
    std::vector<std::uint8_t> difes;
    std::uint8_t vif = 0;
    std::string plain_text_unit;  // reading order
    std::vector<std::uint8_t> vifes;
    std::uint8_t lvar = 0;
    Bytes data;
};

enum class Outcome { Record, Skipped, ManufacturerData, EndOfList };

struct Step {
    Outcome outcome;
    std::string stopped;  // for EndOfList: why
};

// Reads an extension chain (DIFEs or VIFEs) while the previous byte had its
// extension bit set. Returns false when the data ends or the chain is longer
// than kMaxExtensions; `too_long` tells which.
bool read_extensions(Cursor& cursor, bool extended, std::vector<std::uint8_t>& chain, bool& too_long) {
    too_long = false;
    while (extended) {
        const auto next = cursor.byte();
        if (!next) return false;
        if (chain.size() == kMaxExtensions) {
            too_long = true;
            return false;
        }
        chain.push_back(*next);
        extended = (*next & kExtensionBit) != 0;
    }
    return true;
}

// Characters from the telegram: reversed into reading order, as UTF-8.
std::string text_in_reading_order(Bytes bytes) {
    std::string reversed(bytes.rbegin(), bytes.rend());
    return cp1252_to_utf8(reversed);
}

Step read_raw_record(Cursor& cursor, RawRecord& raw, std::size_t start) {
    const std::string at = " at byte " + std::to_string(start);
    const Step truncated{Outcome::EndOfList,
                         "The telegram ends inside the record" + at + "; the records before it are kept."};
    raw.dif = *cursor.byte();
    if (raw.dif == kDifManufacturerData || raw.dif == kDifMoreRecordsFollow)
        return {Outcome::ManufacturerData, {}};
    if (raw.dif == kDifIdleFiller) return {Outcome::Skipped, {}};
    const int coding = raw.dif & 0x0F;
    if (coding == kCodingSpecial && !(raw.dif & kExtensionBit))
        return {Outcome::EndOfList, "The special function DIF " + dollar_hex(raw.dif) + at + " ends the record list."};

    bool too_long = false;
    if (!read_extensions(cursor, (raw.dif & kExtensionBit) != 0, raw.difes, too_long))
        return too_long ? Step{Outcome::EndOfList, "The record" + at + " has more than ten DIFEs; reading stops there."}
                        : truncated;

    const auto vif = cursor.byte();
    if (!vif) return truncated;
    raw.vif = *vif;
    if ((raw.vif & 0x7F) == kVifPlainTextCode) {
        const auto length = cursor.byte();
        if (!length) return truncated;
        const auto unit = cursor.bytes(*length);
        if (!unit) return truncated;
        raw.plain_text_unit = text_in_reading_order(*unit);
    }
    if (!read_extensions(cursor, (raw.vif & kExtensionBit) != 0, raw.vifes, too_long))
        return too_long ? Step{Outcome::EndOfList, "The record" + at + " has more than ten VIFEs; reading stops there."}
                        : truncated;

    std::optional<int> length = fixed_data_length(coding);
    if (!length) {
        const auto lvar = cursor.byte();
        if (!lvar) return truncated;
        raw.lvar = *lvar;
        length = variable_length(raw.lvar);
        if (!length)
            return {Outcome::EndOfList, "The record" + at + " has the reserved length byte " + dollar_hex(raw.lvar) +
                                            ", whose data length is unknown; reading stops there."};
    }
    const auto data = cursor.bytes(static_cast<std::size_t>(*length));
    if (!data) return truncated;
    raw.data = *data;

    if (coding == kCodingSpecial) return {Outcome::Skipped, {}};
    if (coding == kCodingSelection)
        return {Outcome::EndOfList, "The readout selection (data coding 8)" + at + " ends the record list."};
    return {Outcome::Record, {}};
}

// Description, indices and scale, built from the VIF and the VIFEs.
struct Meaning {
    std::string description;
    int type_data = kNoIndex;
    std::optional<int> vife_index;
    int exponent = 0;
    bool is_date = false;
};

void apply_row(Meaning& meaning, const CodeRow& row, std::uint8_t code) {
    if (const auto exponent = code_exponent(row, code)) meaning.exponent += *exponent;
    if (row.role == CodeRole::Date) meaning.is_date = true;
}

void set_vife_index(Meaning& meaning, int index) {
    if (!meaning.vife_index && index != kNoIndex) meaning.vife_index = index;
}

// Combinable VIFEs from `first` on: texts appended, index and scale.
void apply_combinable(Meaning& meaning, const std::vector<std::uint8_t>& vifes, std::size_t first) {
    for (std::size_t i = first; i < vifes.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(vifes[i] & 0x7F);
        const CodeRow* row = find_code(combinable_vife_table(), code);
        if (!row) {
            meaning.description = " - Reserved";
            continue;
        }
        if (row->role == CodeRole::Phase) {
            if (i + 1 < vifes.size()) meaning.description += phase_text(static_cast<std::uint8_t>(vifes[++i] & 0x7F));
            continue;
        }
        meaning.description += code_text(*row, code);
        set_vife_index(meaning, code_index(*row, code));
        apply_row(meaning, *row, code);
        // What follows is the manufacturer's, not the standard's.
        if (row->role == CodeRole::ManufacturerVifes) break;
    }
}

Meaning meaning_of(const RawRecord& raw) {
    Meaning meaning;
    const auto primary_code = static_cast<std::uint8_t>(raw.vif & 0x7F);
    const CodeRow& primary = *find_code(primary_vif_table(), primary_code);
    meaning.type_data = code_index(primary, primary_code);

    std::size_t first_combinable = 0;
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
            meaning.description = std::string(code_text(*row, code));
            set_vife_index(meaning, code_index(*row, code));
            apply_row(meaning, *row, code);
        } else {
            meaning.description = "Reserved";
        }
    } else if (primary.role == CodeRole::TimePoint) {
        meaning.description = std::string(time_point_text(raw.dif & 0x0F));
        meaning.is_date = true;
    } else {
        meaning.description = std::string(code_text(primary, primary_code));
        apply_row(meaning, primary, primary_code);
    }

    const bool takes_combinable = (raw.vif & kExtensionBit) && raw.vif != kVifAny && raw.vif != kVifManufacturerCode;
    if (takes_combinable) apply_combinable(meaning, raw.vifes, first_combinable);
    return meaning;
}

int caso_vif(std::uint8_t vif) {
    switch (vif & 0x7F) {
        case 0x7D: return kVifTableFD;
        case 0x7B: return kVifTableFB;
        case 0x7F: return kVifManufacturer;
        case kVifPlainTextCode: return kVifPlainText;
        default: return kVifPrimary;
    }
}

int vif_value(const RawRecord& raw) {
    if (raw.vif == kVifFB || raw.vif == kVifFD) return raw.vifes.empty() ? -1 : raw.vifes[0];
    const int code = raw.vif & 0x7F;
    return code < 0x7B ? raw.vif : -1;
}

// The value text of data without a number: characters for ASCII strings,
// hexadecimal (most significant byte first) for BCD that is not decimal and
// for the other variable-length data, nothing for coding 0.
std::string non_numeric_text(int coding, std::uint8_t lvar, Bytes data) {
    if (is_bcd_coding(coding)) return hex_text_most_significant_first(data);
    if (coding != kCodingVariable) return {};
    if (lvar <= 0xBF) return text_in_reading_order(data);
    const std::string digits = hex_text_most_significant_first(data);
    return (lvar >= 0xD0 && lvar <= 0xDF) ? "-" + digits : digits;
}

TVariable_MBus make_record(const RawRecord& raw, const RecordOptions& options) {
    TVariable_MBus record;
    const int coding = raw.dif & 0x0F;
    record.dif = raw.dif;
    record.DIF = dollar_hex(raw.dif);
    record.function_fild = (raw.dif >> 4) & 0x03;
    record.FunctionFieldStr = std::string(function_text(record.function_fild));
    record.storage_number = (raw.dif >> 6) & 0x01;
    for (std::size_t k = 0; k < raw.difes.size(); ++k) {
        const std::uint8_t dife = raw.difes[k];
        record.DIFE += dollar_hex(dife) + " ";
        record.storage_number += std::uint64_t{2} * (dife & 0x0Fu) << (4 * k);
        record.tarif += static_cast<std::uint32_t>((dife >> 4) & 0x03) << (2 * k);
        record.device += static_cast<std::uint32_t>((dife >> 6) & 0x01) << k;
    }
    record.numdife = static_cast<int>(raw.difes.size());

    record.VIF = raw.vif;
    record.casovif = caso_vif(raw.vif);
    record.vifvalue = vif_value(raw);
    for (std::uint8_t vife : raw.vifes) record.VIFE += dollar_hex(vife) + " ";
    record.numvife = static_cast<int>(raw.vifes.size());
    record.PrinVIFE = raw.vifes.empty() ? 0 : raw.vifes[0];
    record.VIF_ASCII = raw.plain_text_unit;

    record.nbyte = static_cast<int>(raw.data.size());
    record.totdati = hex_text(raw.data);
    record.Is_BCD = is_bcd_coding(coding);
    record.DataFieldStr = data_coding_text(coding, raw.lvar);

    const Meaning meaning = meaning_of(raw);
    record.type_data = meaning.type_data;
    record.Type_Data_Vife = meaning.vife_index.value_or(0);
    record.Desc_Type_Data = meaning.description;

    std::optional<std::string> date;
    if (meaning.is_date) date = date_time_text(coding, raw.data);
    if (date) {
        record.ValueStr = *date;
    } else if (const auto raw_number = raw_value(coding, raw.lvar, raw.data)) {
        record.numeric_value = scale_by_power_of_ten(*raw_number, meaning.exponent);
        record.ValueStr = number_text(*record.numeric_value, options.decimal_separator);
    } else {
        record.ValueStr = non_numeric_text(coding, raw.lvar, raw.data);
    }
    record.datagiorno = options.decoded_date;
    record.tempo = options.decoded_time;
    return record;
}

}  // namespace

RecordListEnd read_records(std::span<const std::uint8_t> data, std::vector<TVariable_MBus>& records,
                           const RecordOptions& options, std::size_t offset) {
    RecordListEnd end;
    Cursor cursor(data);
    while (!cursor.at_end()) {
        RawRecord raw;
        const Step step = read_raw_record(cursor, raw, offset + cursor.position());
        switch (step.outcome) {
            case Outcome::Record:
                records.push_back(make_record(raw, options));
                break;
            case Outcome::Skipped:
                break;
            case Outcome::ManufacturerData: {
                end.manufacturer_data = true;
                end.more_follows = raw.dif == kDifMoreRecordsFollow;
                const Bytes rest = cursor.rest();
                end.manufacturer_bytes.assign(rest.begin(), rest.end());
                return end;
            }
            case Outcome::EndOfList:
                end.stopped = step.stopped;
                return end;
        }
    }
    return end;
}

}  // namespace braidor::mbus
