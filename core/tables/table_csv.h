#pragma once
// CSV export and import of one grid.
//
// Export writes a header line of the shown column titles and one line per
// table row, each value followed by ";" (every line ends with ";"), CRLF line
// ends, UTF-8. A value holding the separator, a quote or a line break is
// quoted, with quotes doubled.
//
// Import reads that (and the same with tab as separator and quoted fields),
// as UTF-8 or UTF-16 after a byte-order mark, as UTF-8 without one when the
// bytes are valid UTF-8 and as Windows-1252 otherwise; maps columns by header
// text (or attribute name),
// checks every imported row with the table's own checks and only then
// changes the grid: replacing its table or appending to it.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "tables/table_model.h"

namespace braidor::app {
class UiTextTable;
}

namespace braidor::tables {

std::string export_csv(const TableModel& model, int grid, const app::UiTextTable& texts);

enum class ImportMode { replace, append };

// The number of rows imported, or the refusal (naming the line of the file);
// on a refusal the model is unchanged.
Result<int> import_csv(TableModel& model, int grid, std::string_view bytes, ImportMode mode,
                       const app::UiTextTable& texts);

// One record of a CSV text and the line it starts on (1-based).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};
// Splits CSV text into records: fields separated by separator, quoted
// fields may hold separators, doubled quotes and line breaks.
std::vector<CsvRecord> parse_csv(std::string_view text, char separator);

}  // namespace braidor::tables
