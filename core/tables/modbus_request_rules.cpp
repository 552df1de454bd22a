/*
 * Cross-column checks for Modbus request rows, parameterised by a ModbusPage so the read and write
 * grids share them, plus the integer parameter lookup used by the table prepare functions.
 */
#include "tables/modbus_request_rules.h"

#include "app/ui_text.h"
#include "common/text.h"
#include "params/parameter_document.h"

namespace braidor::tables {
namespace {

std::optional<std::int64_t> integer_cell(const RowView& row, std::string_view attribute) {
    return parse_integer(trim_view(row.cell(attribute)));
}

}  // namespace

bool modbus_bit_type(const ModbusPage& page, const std::string& type) {
    const std::string upper = to_upper_ascii(trim_view(type));
    // Coil Status is a bit type on both pages, Input Status only on a read page. Case and
    // surrounding blanks are ignored.
    return upper == "COIL STATUS" || (!page.write && upper == "INPUT STATUS");
}

std::optional<Failure> modbus_npoint_rule(const ModbusPage& page, const RowView& row, const app::UiTextTable& texts) {
    const std::int64_t limit = modbus_bit_type(page, row.cell("Type")) ? page.bit_points : page.register_points;
    const auto points = integer_cell(row, "NPoint");
    // A missing, non-integer or out-of-range NPoint fails. With a register limit of 125, NPoint
    // 130 fails with the message text followed by 125.
    if (points && *points >= 1 && *points <= limit) return std::nullopt;
    return Failure{page.npoint_message, texts[page.npoint_message] + std::to_string(limit)};
}

std::optional<Failure> modbus_last_byte_rule(const ModbusPage& page, const RowView& row,
                                             const app::UiTextTable& texts) {
    const std::int64_t position = integer_cell(row, "Position").value_or(0);
    const std::int64_t points = integer_cell(row, "NPoint").value_or(0);
    std::int64_t last = 0;
    if (modbus_bit_type(page, row.cell("Type"))) {
        if (trim_view(row.cell("Bit")).empty()) return Failure{page.start_bit_message, texts[page.start_bit_message]};
        const std::int64_t bit = integer_cell(row, "Bit").value_or(0);
        // Bit rows pack eight points per byte from Bit: Position 10 with 8 points from bit 3 ends
        // at 10 + (8+3-1)/8 = 11.
        last = position + (points + bit - 1) / 8;
    } else {
        // Register rows take two bytes per point, so Position 10 with 5 points ends at byte 19.
        last = position + 2 * points - 1;
    }
    if (last < row.limit(page.area)) return std::nullopt;
    return Failure{page.last_byte_message, texts[page.last_byte_message]};
}

std::int64_t parameter_number(const params::ParameterDocument& doc, const char* key, std::int64_t fallback) {
    const auto text = doc.text(key);
    if (!text) return fallback;
    return parse_integer(trim_view(*text)).value_or(fallback);
}

}  // namespace braidor::tables
