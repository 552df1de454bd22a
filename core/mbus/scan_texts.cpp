/*
 * Builds the display texts of a scan: device-list lines from progress reports, tree lines and
 * detail lines for meters and records, the progress line from ScanActivity, and parsing of the
 * reset-byte and cut-after fields.
 */
#include "mbus/scan_texts.h"

#include <cstdio>

#include "common/text.h"
#include "mbus/names.h"

namespace braidor::mbus {

std::optional<std::string> device_list_line(const app::UiTextTable& texts, const ScanReport& r) {
    if (r.scan_kind == 2 && r.kind == 1) return texts[1227];
    if (r.scan_kind == 2 && r.kind == 3) return texts[1228];
    // Reports of kind 1 and 3 in a primary scan have no line.
    if (r.kind != 2) return std::nullopt;
    if (r.scan_kind == 1) return "ID = " + std::to_string(r.value) + "\t" + (r.found ? "" : kNotFoundMark);
    char hex[9];
    // The identification number is printed as 8 hex digits, so 0x12345678 shows as "12345678". The
    // 9-byte buffer holds those digits plus the terminator.
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(r.value));
    return "ID = " + std::string(hex);
}

std::string meter_tree_text(const TSlave_MBus& m) {
    return "Primary Address = " + std::to_string(m.Primary_Addresss) + " - Secondary Address = " +
           m.Secondary_Addresss + " - Manufacturer = " + m.descManufacture + "(" + std::to_string(m.Manufacture) +
           ") - Version = " + std::to_string(m.Version) + " - Type = " + std::to_string(m.Medium);
}

namespace {
std::string record_suffix(const TVariable_MBus& r) {
    return " (U" + std::to_string(r.device) + "S" + std::to_string(r.storage_number) + "T" + std::to_string(r.tarif) +
           ")";
}
}  // namespace

std::string record_tree_text(const TVariable_MBus& r) {
    return "Value = " + r.ValueStr + " - Type = " + r.Desc_Type_Data + record_suffix(r);
}

std::vector<std::string> record_detail_lines(const TVariable_MBus& r) {
    return {"Storage Number = " + std::to_string(r.storage_number),
            "Tariff = " + std::to_string(r.tarif),
            "Unit = " + std::to_string(r.device),
            "Data Field = " + r.DataFieldStr,
            "Function Field = " + r.FunctionFieldStr,
            "Type = " + r.Desc_Type_Data,
            "Value = " + r.ValueStr,
            "DIF = " + r.DIF,
            "VIF = " + dollar_hex(r.VIF),
            "DIFE = " + r.DIFE,
            "VIFE = " + r.VIFE,
            "DATA = $" + r.totdati};
}

std::string activity_text(const ScanActivity& a) {
    const std::string found =
        " - " + std::to_string(a.meters_found) + (a.meters_found == 1 ? " meter found" : " meters found");
    switch (a.phase) {
        case ScanActivity::Phase::idle: return {};
        case ScanActivity::Phase::entering_analyzer: return "Putting the converter into analyzer mode";
        case ScanActivity::Phase::leaving_analyzer: return "Leaving analyzer mode" + found;
        case ScanActivity::Phase::reading_meter: return "Reading the meter selected by " + a.selection + found;
        case ScanActivity::Phase::primary:
            // A negative address means the broadcast wake-up is still running.
            return (a.address < 0 ? std::string("Waking the meters") : "Trying address " + std::to_string(a.address)) +
                   found;
        case ScanActivity::Phase::secondary:
            return (a.selection.empty() ? std::string("Waking the meters")
                                        : "Trying secondary address " + a.selection + " (level " +
                                              std::to_string(a.level) + " of 8)") +
                   found;
    }
    return {};
}

Result<int> reset_byte_from_text(const app::UiTextTable& texts, const std::string& text) {
    const std::string typed = trim(text);
    // An empty field means a reset without a byte.
    if (typed.empty()) return -1;
    const auto value = parse_integer(typed);
    if (value && *value >= 0 && *value <= 255) return static_cast<int>(*value);
    // Falls back to a built-in message when the table entry is blank.
    const std::string message = trim(texts[1243]).empty() ? std::string(kResetByteText) : texts[1243];
    return Failure{1243, message};
}

int cut_after_from_text(const std::string& text) {
    const auto value = parse_integer(trim(text));
    // An unreadable or out-of-range entry falls back to 3; 0 is accepted, and the engine treats it
    // as 1.
    if (!value || *value < 0 || *value > 1000000) return 3;
    return static_cast<int>(*value);
}

}  // namespace braidor::mbus
