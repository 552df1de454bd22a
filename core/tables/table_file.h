#pragma once
// The table file of a mapping table: root element, version comment after it,
// one section element per grid (or the rows directly under the root), one
// row element per table row with one attribute per used column.
//
// Reading takes the first element of the document as the root and finds
// sections and attributes by name. What cannot be read is reported, not
// guessed: a missing section or a row without a required attribute is named
// with its file and row, the readable rest is loaded, and such a file is only
// replaced after the user confirms.

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "tables/table_model.h"
#include "tables/table_view.h"

namespace pugi {
class xml_document;
}

namespace braidor::tables {

enum class TableFileState {
    absent,     // no file: an empty table
    read,       // read whole
    incomplete, // read in part: problems name what was not read
    unreadable, // not well-formed XML: an empty table, the parser's message
};

struct TableLoad {
    TableFileState state = TableFileState::absent;
    std::vector<std::string> problems;
    // Row elements of each grid in the file, those beyond the row limit
    // included (empty when the file was not read); the table itself may end
    // earlier, at an empty key.
    std::vector<int> file_rows;
    // Of the problems, those that say a grid whose row count follows a
    // window setting (the DMX channel count) holds rows past it: the window
    // and the compile leave such rows out.
    int rows_past_setting = 0;

    // The file holds more than the window shows: replacing it needs the
    // user's confirmation.
    bool save_needs_confirmation() const {
        return state == TableFileState::incomplete || state == TableFileState::unreadable;
    }
    // The only problems are rows past a window setting.
    bool only_rows_past_setting() const {
        return !problems.empty() && static_cast<int>(problems.size()) == rows_past_setting;
    }
    // Every problem, one per line.
    std::string message() const;
};

// FormShow: clears the model (empty values, copy flags cleared) and loads
// the file into it.
TableLoad load_table(TableModel& model, const std::filesystem::path& file);
// The same from a parsed document; name is the file name used in messages.
TableLoad load_table_document(TableModel& model, const pugi::xml_document& document, const std::string& name);
// The same into a view of the document's text (what the model would hold,
// without copies); the document must outlive the view.
TableLoad load_table_view(TableView& view, const pugi::xml_document& document, const std::string& name);
// The same from a document's text; name is the file name used in messages.
TableLoad load_table_text(TableModel& model, std::string_view text, const std::string& name);

// The version written in the comment after the root for a product code.
std::string table_version(const TableDescriptor& descriptor, int product_code);

// The whole document as written.
std::string table_document_text(const TableModel& model);
// Writes the document whole, replacing the file.
Status save_table(const TableModel& model, const std::filesystem::path& file);

}  // namespace braidor::tables
