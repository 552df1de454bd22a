/*
 * Exports one grid as semicolon-separated CSV and imports such a file back into a grid, either
 * replacing its rows or appending after the used rows. Import decodes the bytes, splits them with
 * parse_csv and maps the header fields to columns. It then builds each row from the grid's empty
 * row plus the file defaults, fills a copy of the model and runs check_row on every imported row.
 * The model is replaced only when all of this succeeds, so any refusal leaves it untouched;
 * refusals about the file itself carry text id -1 and name the file line.
 */
#include "tables/table_csv.h"

#include <algorithm>

#include "app/ui_text.h"
#include "common/encoding.h"
#include "common/text.h"
#include "tables/stranded_rows.h"
#include "tables/table_check.h"

namespace braidor::tables {
namespace {

constexpr char kSeparator = ';';
constexpr std::string_view kLineEnd = "\r\n";

// Every field, the last one included, is followed by a separator, so exported lines end in ";". On
// re-import this gives an empty trailing header field, which import_csv maps to -1.
void append_field(std::string& line, std::string_view value) {
    line += csv_field(value);
    line += kSeparator;
}

// The separator of a file: ";" unless the header line holds tabs and no ";".
char detect_separator(std::string_view text) {
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    const auto semicolons = std::count(header.begin(), header.end(), ';');
    const auto tabs = std::count(header.begin(), header.end(), '\t');
    return tabs > semicolons ? '\t' : kSeparator;
}

Failure refused(int line, const std::string& text) { return Failure{-1, "Error line " + std::to_string(line) + "!! " + text}; }

// A check box as a spreadsheet may hold it: "Y" for y, yes, 1, true or x in
// any case, empty for an empty cell, "N" otherwise.
std::string check_box_value(std::string_view text) {
    const std::string upper = to_upper_ascii(trim_view(text));
    // An empty cell stays empty rather than becoming N; "yes" or "x" give "Y", while "no" or "2"
    // give "N".
    if (upper.empty()) return {};
    return upper == "Y" || upper == "YES" || upper == "1" || upper == "TRUE" || upper == "X" ? "Y" : "N";
}

bool blank_record(const CsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& f) { return trim_view(f).empty(); });
}

}  // namespace

std::string export_csv(const TableModel& model, int grid, const app::UiTextTable& texts) {
    std::string out;
    std::string line;
    // Only shown columns are exported, under their titles, and only rows 1 to used_rows, so rows
    // after the empty key row are not written.
    for (int c = 0; c < model.column_count(grid); ++c)
        if (model.column_shown(grid, c)) append_field(line, column_title(model.column(grid, c), texts));
    out += line;
    out += kLineEnd;
    const int rows = model.used_rows(grid);
    for (int row = 1; row <= rows; ++row) {
        line.clear();
        for (int c = 0; c < model.column_count(grid); ++c)
            if (model.column_shown(grid, c)) append_field(line, model.cell(grid, row, c));
        out += line;
        out += kLineEnd;
    }
    return out;
}

std::vector<CsvRecord> parse_csv(std::string_view text, char separator) {
    std::vector<CsvRecord> records;
    // record.line is the file line on which a record starts; newlines inside quotes still advance
    // the line count, so later records keep their true line numbers.
    CsvRecord record{1, {}};
    std::string field;
    int line = 1;
    bool quoted = false;
    bool any = false;  // the record has begun
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is a literal quote and a single quote ends quoting;
            // separators and line ends there are kept as text.
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        // A quote anywhere in an unquoted field opens quoting, so a"b;c" reads as the single field
        // ab;c.
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            record.fields.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one line end, and a lone CR or LF also ends the record. An empty line
            // becomes a record of one empty field, which import skips as blank.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            record.fields.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            ++line;
            record = CsvRecord{line, {}};
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // A last line without a line end still makes a record, while text that ends in a line end adds
    // no empty record.
    if (any || !field.empty()) {
        record.fields.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

Result<int> import_csv(TableModel& model, int grid, std::string_view bytes, ImportMode mode,
                       const app::UiTextTable& texts) {
    // Hidden grids are refused before any byte is read.
    if (!model.grid_shown(grid)) return Failure{-1, "This product code does not use the table " + std::string(model.grid(grid).name)};
    // Spreadsheets save UTF-8, UTF-16 or the Windows code page: the cells
    // take UTF-8 whatever the file was.
    const std::string text = decode_text_file(bytes);
    const std::vector<CsvRecord> records = parse_csv(text, detect_separator(text));
    if (records.empty()) return Failure{-1, "The file holds no header line"};

    // The header: each field names a column by its title or its attribute.
    const CsvRecord& header = records.front();
    std::vector<int> columns;  // per field: the grid column, or -1 for an empty trailing field
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        const std::string_view name = trim_view(header.fields[f]);
        if (name.empty()) {
            columns.push_back(-1);
            continue;
        }
        int found = -1;
        // A header field matches a used column by its title or by its attribute, ignoring ASCII
        // case; the first match wins.
        for (int c = 0; c < model.column_count(grid) && found < 0; ++c)
            if (model.column_used(grid, c) && (iequals_ascii(name, column_title(model.column(grid, c), texts)) ||
                                               iequals_ascii(name, model.column(grid, c).attribute)))
                found = c;
        if (found < 0) return refused(header.line, "\"" + std::string(name) + "\" is not a column of this table");
        if (std::find(columns.begin(), columns.end(), found) != columns.end())
            return refused(header.line, "the column \"" + std::string(name) + "\" appears twice");
        columns.push_back(found);
    }
    const int key = model.grid(grid).key_column;
    const std::string key_title = key < 0 ? std::string() : column_title(model.column(grid, key), texts);
    // The key column is required because a row without a key would end the table.
    if (key >= 0 && std::find(columns.begin(), columns.end(), key) == columns.end())
        return Failure{-1, "The file has no \"" + key_title + "\" column"};

    // The rows, each from the values of an empty row, optional columns at
    // their file defaults.
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (blank_record(record)) continue;
        std::vector<std::string> cells = model.empty_row(grid);
        // Columns missing from the file take their load_default, the same value that loading a
        // file without the attribute gives.
        for (int c = 0; c < model.column_count(grid); ++c)
            if (const auto& fallback = model.column(grid, c).load_default) cells[static_cast<std::size_t>(c)] = *fallback;
        for (std::size_t f = 0; f < record.fields.size(); ++f) {
            // Fields past the header, or under an empty header field, may only be blank; this lets
            // the trailing ";" of exported lines through.
            if (f >= columns.size() || columns[f] < 0) {
                if (!trim_view(record.fields[f]).empty())
                    return refused(record.line, "the line has more values than the header has columns");
                continue;
            }
            const int c = columns[f];
            cells[static_cast<std::size_t>(c)] = model.column(grid, c).editor == EditorKind::check
                                                     ? check_box_value(record.fields[f])
                                                     : record.fields[f];
        }
        // An empty key is refused rather than imported, because it would end the table at that
        // row.
        if (key >= 0 && trim_view(cells[static_cast<std::size_t>(key)]).empty())
            return refused(record.line, "the " + key_title + " is empty");
        rows.push_back(std::move(cells));
        lines.push_back(record.line);
    }

    // Appended rows would take the place of rows typed after an empty key row.
    if (mode == ImportMode::append) {
        if (const auto stranded = stranded_rows(model, grid); !stranded.empty())
            return Failure{-1, stranded_rows_text(model, stranded, texts) +
                                   "\nMove them up or delete them before appending: nothing was imported"};
    }
    // Example: with a row limit of 256 and 250 used rows, append starts at row 251 with room for
    // 6, so a file of 7 rows is refused; replace always starts at row 1 with room for 256.
    const int first = mode == ImportMode::append ? model.used_rows(grid) + 1 : 1;
    const int room = model.row_limit(grid) - first + 1;
    if (static_cast<int>(rows.size()) > room)
        return Failure{-1, "The file holds " + std::to_string(rows.size()) + " rows, but the table has room for " +
                               std::to_string(room) + " (at most " + std::to_string(model.row_limit(grid)) +
                               " rows): nothing was imported"};

    // All edits go to a copy, so any failure below leaves the model as it was.
    TableModel changed = model;
    if (mode == ImportMode::replace) {
        // Replace clears every row up to the limit, not only the used ones, so no stranded rows
        // survive below the imported ones.
        const std::vector<std::string> empty = changed.empty_row(grid);
        for (int row = 1; row <= changed.row_limit(grid); ++row)
            for (int c = 0; c < changed.column_count(grid); ++c)
                changed.set_cell(grid, row, c, empty[static_cast<std::size_t>(c)]);
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < changed.column_count(grid); ++c)
            changed.set_cell(grid, first + static_cast<int>(r), c, rows[r][static_cast<std::size_t>(c)]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (auto failed = check_row(changed, grid, first + static_cast<int>(r), texts)) {
            const auto& whole_table = changed.grid(grid).table_messages;
            const bool unprefixed =
                std::find(whole_table.begin(), whole_table.end(), failed->text_id) != whole_table.end();
            return Failure{failed->text_id,
                           "Error line " + std::to_string(lines[r]) + (unprefixed ? ": " : "") + failed->message};
        }
    model = std::move(changed);
    // On success the count of imported rows is returned; skipped blank lines are not counted.
    return static_cast<int>(rows.size());
}

}  // namespace braidor::tables
