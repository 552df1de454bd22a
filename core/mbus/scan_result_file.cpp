/*
 * Turns scanned meters into nodes of the M-Bus network file. scan_result_node maps each meter and
 * each of its decoded records, using the coding table for dimensions and swapping the
 * function-field numbers. save_scan_result gathers the nodes, either on an empty network or after
 * those loaded from the file, and writes them through save_network.
 */
#include "mbus/scan_result_file.h"

#include <array>

#include "mbus/network_file.h"

namespace braidor::mbus {
namespace {

// Data coding → (Dimension index, registers); coding 13 (variable length)
// is computed from its length.
constexpr std::array<CodingDimension, 15> kCodingDimensions{{
    {255, 0}, {0, 1}, {1, 1}, {4, 2}, {2, 2}, {6, 2}, {5, 3}, {3, 4},
    {255, 0}, {0, 1}, {1, 1}, {4, 2}, {2, 2}, {kDimVariableLength, 0}, {5, 3},
}};

constexpr int kCodingVariableLength = 13;

// Round half to even of (bytes + 1) / 2.
int registers_of_variable_length(int bytes) {
    // For example, 2 bytes give 1.5, rounded to 2; 4 bytes give 2.5, rounded to 2; 3 bytes give
    // exactly 2.
    const int doubled = bytes + 1;
    int half = doubled / 2;
    if (doubled % 2 != 0 && half % 2 != 0) ++half;  // x.5 rounds to the even neighbour
    return half;
}

std::int64_t secondary_number(const std::string& text) {
    // An empty text gives 1.
    if (text.empty()) return 1;
    std::int64_t decimal = 0;
    bool all_digits = true;
    std::int64_t hex = 0;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        all_digits = all_digits && digit;
        if (digit) decimal = decimal * 10 + (c - '0');
        // An all-digit text is read as decimal ("12345678" gives 12345678); otherwise it is read
        // as hexadecimal, with any non-hex character counting as 0 ("1A" gives 26).
        const int h = digit ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 0;
        hex = hex * 16 + h;
    }
    return all_digits ? decimal : hex;
}

}  // namespace

CodingDimension coding_dimension(int data_coding, int data_bytes) {
    // Codings outside the table give the default: dimension 255, no registers.
    if (data_coding < 0 || data_coding >= static_cast<int>(kCodingDimensions.size())) return {};
    if (data_coding == kCodingVariableLength)
        return {kDimVariableLength, registers_of_variable_length(data_bytes)};
    return kCodingDimensions[static_cast<std::size_t>(data_coding)];
}

int editor_function_field(int function_field) {
    if (function_field == 1) return 2;
    if (function_field == 2) return 1;
    return function_field;
}

MeterNode scan_result_node(const TSlave_MBus& meter, bool meter_enabled, const ScanResultOptions& options) {
    MeterNode node;
    node.enable = meter_enabled;
    node.id_primary = meter.Primary_Addresss;
    node.id_secondary = secondary_number(meter.Secondary_Addresss);
    node.id_type = options.scan_kind == ScanKind::saSecondaryAddress ? AddressKind::secondary : AddressKind::primary;
    node.description = meter.descManufacture;
    node.send_snd_nke = options.send_snd_nke;
    node.reset_app = options.reset_app;
    node.cut_after = options.cut_after;
    int position = 0;
    for (const TVariable_MBus& r : meter.List_Var) {
        MeterVariable v;
        v.enable = r.Enable;
        // Positions count from 1 in telegram order.
        v.position = ++position;
        v.desc = r.Desc_Type_Data + " (U" + std::to_string(r.device) + "S" + std::to_string(r.storage_number) + "T" +
                 std::to_string(r.tarif) + ")";
        v.type = r.type_data;
        v.vif_ascii = r.type_data == kTypeVifAscii ? r.VIF_ASCII.str() : std::string();
        v.fun_field = editor_function_field(r.function_fild);
        const int coding = r.dif & 0x0F;
        v.dim = coding_dimension(coding, r.nbyte).dim;
        // A length is written only for variable-length records.
        v.length = coding == kCodingVariableLength ? r.nbyte : 0;
        v.unit = static_cast<int>(r.device);
        v.sto_number = static_cast<std::uint32_t>(r.storage_number);
        v.tariff = r.tarif;
        v.vife = r.Type_Data_Vife;
        // Conversion is set only when the record is BCD and the option asks for it.
        v.bcd_to_int = r.Is_BCD && options.bcd_to_int;
        v.swap = 0;
        node.variables.push_back(std::move(v));
    }
    return node;
}

Status save_scan_result(const std::filesystem::path& file, int product_code, std::span<const TSlave_MBus> meters,
                        const std::vector<bool>& meter_enabled, const ScanResultOptions& options, ScanSaveMode mode) {
    MeterNetwork network;
    if (mode == ScanSaveMode::append) {
        LoadedNetwork existing = load_network(file, product_code);
        // Refusing here keeps the existing nodes from being overwritten by a partial network.
        if (existing.save_needs_confirmation())
            return Failure{-1, "The M-Bus network file cannot be read whole, so nothing was added to it:\n" +
                                   existing.problem_text()};
        network = std::move(existing.network);
    }
    for (std::size_t i = 0; i < meters.size(); ++i)
        network.nodes.push_back(
            scan_result_node(meters[i], i >= meter_enabled.size() || meter_enabled[i], options));
    return save_network(network, product_code, file);
}

}  // namespace braidor::mbus
