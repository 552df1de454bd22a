#include "descriptors/frame_table_bytes.h"

#include <algorithm>
#include <string>

#include "common/text.h"
#include "tables/pgn_frame_tables.h"
#include "tables/table_file.h"
#include "tables/table_model.h"

namespace braidor::descriptors {
namespace {

constexpr std::int64_t kBound = std::int64_t{1} << 32;

struct TableOf {
    const tables::TableDescriptor& descriptor;
    int product_code;  // every column of these tables is used by each of their product codes
};

TableOf table_of(FrameTable table) {
    switch (table) {
    case FrameTable::j1939_receive: return {tables::j1939_receive_table(), 6};
    case FrameTable::j1939_send: return {tables::j1939_transmit_table(), 6};
    case FrameTable::nmea_receive: return {tables::nmea_receive_table(), 7};
    case FrameTable::nmea_send: break;
    }
    return {tables::nmea_transmit_table(), 7};
}

bool ticked(const tables::TableModel& model, int row, std::string_view attribute) {
    const int c = model.column_index(0, attribute);
    return c >= 0 && to_upper_ascii(trim_view(model.cell(0, row, c))) == "Y";
}

// A row that carries a single frame (no transport protocol, no fast packet).
bool single_frame(FrameTable table, const tables::TableModel& model, int row) {
    switch (table) {
    case FrameTable::j1939_receive: return !ticked(model, row, "TP");
    case FrameTable::nmea_receive: return !ticked(model, row, "TP") && !ticked(model, row, "FP");
    case FrameTable::j1939_send: return true;
    case FrameTable::nmea_send: return false;
    }
    return false;
}

}  // namespace

Result<std::int64_t> frame_table_bytes(FrameTable table, const std::filesystem::path& file) {
    const TableOf of = table_of(table);
    tables::TableContext context;
    context.product_code = of.product_code;
    tables::TableModel model(of.descriptor, std::move(context));
    const tables::TableLoad load = tables::load_table(model, file);
    if (load.state == tables::TableFileState::absent) return std::int64_t{0};
    if (load.save_needs_confirmation()) return Failure{-1, load.message()};
    // Every row element counts, also those after a row without its key: the
    // module is as long as the file's rows.
    const int rows = load.file_rows.empty() ? 0 : load.file_rows.front();
    const int count_column = model.column_index(0, "TP_NByte");
    std::int64_t sum = 0;
    for (int row = 1; row <= rows; ++row) {
        const std::string& count = model.cell(0, row, count_column);
        const auto bytes = parse_decimal(trim_view(count));
        if (bytes) {
            // Bounded so that no file can overflow the sum; the writer refuses
            // lengths beyond what the device takes anyway.
            sum += std::clamp<std::int64_t>(*bytes, -kBound, kBound);
        } else if (single_frame(table, model, row)) {
            sum += 8;
        } else {
            return Failure{-1, file.filename().string() + ", row " + std::to_string(row) +
                                   ": the number of bytes \"" + count + "\" is not a whole number"};
        }
    }
    return sum;
}

}  // namespace braidor::descriptors
