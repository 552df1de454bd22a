/*
 * Reads a table's XML document into cells, and writes a model back out as such a document.
 * load_document walks the grids, finding each grid's section or using the root, and read_rows
 * turns each row element into cells through a Cells sink. ModelCells stores strings in a
 * TableModel and runs the table's row adjuster; ViewCells hands the text to a TableView. Every
 * problem is collected in the TableLoad along with each grid's count of row elements, and any
 * problem marks the load incomplete. Writing builds the root, a version comment, the sections and
 * one attribute per used column in column order, which is the order read_rows tries first.
 */
#include "tables/table_file.h"

#include <algorithm>
#include <sstream>

#include <pugixml.hpp>

#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "common/xml_file.h"

namespace braidor::tables {
namespace {

// Copies the view so its text can be passed on as a zero-terminated c_str().
std::string name_of(std::string_view text) { return std::string(text); }

class ElementRow : public LoadedRow {
public:
    explicit ElementRow(pugi::xml_node element) : element_(element) {}
    // An absent attribute gives nothing; a present one gives a copy of its text, even when that
    // text is empty.
    std::optional<std::string> attribute(std::string_view name) const override {
        const pugi::xml_attribute found = element_.attribute(std::string(name).c_str());
        if (!found) return std::nullopt;
        return std::string(found.value());
    }

private:
    pugi::xml_node element_;
};

// The C string text is name (which holds no zero byte); compared in line,
// as the names are short and mostly equal.
bool names_equal(const char* text, const std::string& name) {
    // The loop stops at the first differing character. Since name holds no zero byte, a shorter
    // text stops at its terminator. Example: text "rowx" against name "row" matches three
    // characters, then text[3] is 'x', so the result is false.
    std::size_t i = 0;
    while (i < name.size() && text[i] == name[i]) ++i;
    return i == name.size() && text[i] == '\0';
}

// Where the reader puts the cells it reads: the strings of a model, or
// views of a TableView into the document.
class ModelCells {
public:
    explicit ModelCells(TableModel& model) : model_(model) {}
    const TableModel& shape() const { return model_; }
    void begin_row(int, int) {}
    void set(int g, int row, int c, const char* text) { model_.set_cell(g, row, c, text); }
    // Called only for columns whose load_default is set, since read_rows checks that before
    // calling it.
    void set_load_default(int g, int row, int c) {
        model_.set_cell(g, row, c, std::string(*model_.column(g, c).load_default));
    }
    void set_empty(int g, int row, int c) { model_.set_cell(g, row, c, {}); }
    // Runs after every attribute of the row was stored, so the adjuster sees the row's read values
    // and defaults.
    void adjust(int g, int row, pugi::xml_node element) {
        if (model_.descriptor().adjust_loaded_row) model_.descriptor().adjust_loaded_row(model_, g, row, ElementRow(element));
    }

private:
    TableModel& model_;
};

// A table that adjusts its loaded rows is read through a model instead.
class ViewCells {
public:
    explicit ViewCells(TableView& view) : view_(view) {}
    const TableView& shape() const { return view_; }
    // The view gets its row before the element name is checked, so a wrongly named element still
    // takes a row place, left without cells.
    void begin_row(int g, int) { view_.add_row(g); }
    void set(int g, int row, int c, const char* text) { view_.set_cell(g, row, c, text); }
    void set_load_default(int g, int row, int c) { view_.set_load_default(g, row, c); }
    void set_empty(int g, int row, int c) { view_.set_empty(g, row, c); }
    void adjust(int, int, pugi::xml_node) {}

private:
    TableView& view_;
};

template <class Cells>
void read_rows(Cells& cells, int g, pugi::xml_node holder, const std::string& file, TableLoad& load) {
    const auto& shape = cells.shape();
    const GridDescriptor& grid = shape.grid(g);
    const int row_limit = shape.row_limit(g);
    const std::string row_name = name_of(shape.descriptor().row_element);
    const std::string where = grid.section.empty() ? name_of(shape.descriptor().root) : name_of(grid.section);
    std::vector<std::string> attributes;  // per column; empty when the column is not used
    for (int c = 0; c < shape.column_count(g); ++c)
        attributes.push_back(shape.column_used(g, c) ? name_of(shape.column(g, c).attribute) : std::string());
    int row = 0;
    // Counts every row element, those past the limit too; a grid that is never read keeps 0.
    int& rows_in_file = load.file_rows[static_cast<std::size_t>(g)];
    for (pugi::xml_node element = holder.first_child(); element; element = element.next_sibling()) {
        // Text and comment nodes between rows are not rows and do not advance the row number.
        if (element.type() != pugi::node_element) continue;
        ++row;
        rows_in_file = row;
        // The overflow problem is pushed once, on the first extra row. Example: with row_limit 16
        // and 18 row elements, rows 1 to 16 are read, one problem is reported at row 17, and
        // file_rows holds 18.
        if (row == row_limit + 1)
            load.problems.push_back(file + ": " + where + " holds more than " + std::to_string(row_limit) +
                                    " rows; the rows after row " + std::to_string(row_limit) +
                                    " were not read");
        // An overflow in a grid whose rows follow a limit is also counted here, so
        // only_rows_past_setting can tell it apart from other problems.
        if (row == row_limit + 1 && !grid.rows_from_limit.empty()) ++load.rows_past_setting;
        if (row > row_limit) continue;
        cells.begin_row(g, row);
        if (!names_equal(element.name(), row_name)) {
            load.problems.push_back(file + ": " + where + " row " + std::to_string(row) + " is a \"" +
                                    element.name() + "\" element, not \"" + row_name + "\"; it was not read");
            continue;
        }
        std::vector<std::string> missing;
        // Files written by the table windows hold the attributes in column
        // order: try the next attribute first, then search.
        pugi::xml_attribute next = element.first_attribute();
        for (int c = 0; c < shape.column_count(g); ++c) {
            const std::string& name = attributes[static_cast<std::size_t>(c)];
            if (name.empty()) continue;
            const ColumnDescriptor& col = shape.column(g, c);
            pugi::xml_attribute attribute;
            if (next && names_equal(next.name(), name)) {
                attribute = next;
                next = next.next_attribute();
            } else {
                // The fallback search does not move next, so a later column can still take the
                // fast path.
                attribute = element.attribute(name.c_str());
            }
            if (attribute) {
                cells.set(g, row, c, attribute.value());
            } else if (col.load_default) {
                cells.set_load_default(g, row, c);
            } else {
                cells.set_empty(g, row, c);
                missing.push_back(name);
            }
        }
        // Runs even when attributes were missing, before the missing ones are reported.
        cells.adjust(g, row, element);
        if (!missing.empty()) {
            std::string names;
            for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
            load.problems.push_back(file + ": " + where + " row " + std::to_string(row) +
                                    " could not be read completely (missing " + names + ")");
        }
    }
}

template <class Cells>
TableLoad load_document(Cells& cells, const pugi::xml_document& doc, const std::string& file) {
    const auto& shape = cells.shape();
    TableLoad load;
    load.state = TableFileState::read;
    // One count per grid, so a grid whose section is missing reports 0 rows.
    load.file_rows.assign(static_cast<std::size_t>(shape.grid_count()), 0);
    const pugi::xml_node root = document_root(doc);
    if (!root) {
        load.problems.push_back(file + ": the file holds no table");
    } else {
        for (int g = 0; g < shape.grid_count(); ++g) {
            const std::string_view section = shape.grid(g).section;
            if (section.empty()) {
                read_rows(cells, g, root, file, load);
                continue;
            }
            const pugi::xml_node holder = root.child(name_of(section).c_str());
            // A missing section is reported and its grid gets no rows, but the other grids are
            // still read.
            if (!holder) {
                load.problems.push_back(file + ": the section " + name_of(section) + " is missing");
                continue;
            }
            read_rows(cells, g, holder, file, load);
        }
    }
    // Any problem, a missing root included, turns the state from read into incomplete.
    if (!load.problems.empty()) load.state = TableFileState::incomplete;
    return load;
}

// Wraps a model in a ModelCells sink; the public loaders that take a model go through here.
TableLoad load_document(TableModel& model, const pugi::xml_document& doc, const std::string& file) {
    ModelCells cells(model);
    return load_document(cells, doc, file);
}

}  // namespace

std::string TableLoad::message() const {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    return text;
}

TableLoad load_table(TableModel& model, const std::filesystem::path& file) {
    // The model is cleared before reading, so a missing or malformed file leaves an empty table.
    model.clear();
    pugi::xml_document doc;
    const XmlLoad loaded = load_xml_file(file, doc);
    // A missing file is not a problem: the default TableLoad says absent and holds no file_rows.
    if (loaded.state == XmlLoadState::missing) return {};
    if (loaded.state == XmlLoadState::malformed) return {TableFileState::unreadable, {loaded.message}, {}};
    // Messages name the file by its file name only, without its directory.
    return load_document(model, doc, file.filename().string());
}

TableLoad load_table_document(TableModel& model, const pugi::xml_document& document, const std::string& name) {
    model.clear();
    return load_document(model, document, name);
}

TableLoad load_table_view(TableView& view, const pugi::xml_document& document, const std::string& name) {
    // A table with a row adjuster needs a model for the adjuster to edit; the filled model is then
    // handed to the view together with the row counts.
    if (view.descriptor().adjust_loaded_row) {
        auto model = std::make_unique<TableModel>(view.descriptor(), view.context());
        TableLoad load = load_table_document(*model, document, name);
        view.show_model(std::move(model), load.file_rows);
        return load;
    }
    ViewCells cells(view);
    return load_document(cells, document, name);
}

TableLoad load_table_text(TableModel& model, std::string_view text, const std::string& name) {
    model.clear();
    pugi::xml_document doc;
    const XmlLoad loaded = load_xml_text(text, name, doc);
    // Text has no missing case: only malformed text gives unreadable.
    if (loaded.state == XmlLoadState::malformed) return {TableFileState::unreadable, {loaded.message}, {}};
    return load_document(model, doc, name);
}

std::string table_version(const TableDescriptor& descriptor, int product_code) {
    // The first override that lists the code, or lists no codes at all, wins, so an override
    // without codes hides every override after it.
    for (const VersionOverride& row : descriptor.versions)
        if (row.product_codes.empty() ||
            std::find(row.product_codes.begin(), row.product_codes.end(), product_code) != row.product_codes.end())
            return std::string(row.version);
    // Without a matching override, the variant's own version is written.
    return std::string(app::variant_for(product_code).version);
}

std::string table_document_text(const TableModel& model) {
    const TableDescriptor& descriptor = model.descriptor();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(name_of(descriptor.root).c_str());
    // The comment is appended to the document itself, so it follows the root element as a sibling
    // rather than sitting inside it.
    doc.append_child(pugi::node_comment)
        .set_value(("SW_VERSION = " + table_version(descriptor, model.product_code())).c_str());
    const std::string row_name = name_of(descriptor.row_element);
    for (int g = 0; g < model.grid_count(); ++g) {
        const GridDescriptor& grid = model.grid(g);
        pugi::xml_node holder = grid.section.empty() ? root : root.append_child(name_of(grid.section).c_str());
        // Only rows 1 to used_rows are written; later rows are left out of the file.
        const int rows = model.used_rows(g);
        for (int row = 1; row <= rows; ++row) {
            pugi::xml_node element = holder.append_child(row_name.c_str());
            for (int c = 0; c < model.column_count(g); ++c)
                if (model.column_used(g, c))
                    element.append_attribute(name_of(model.column(g, c).attribute).c_str())
                        .set_value(model.cell(g, row, c).c_str());
        }
    }
    std::ostringstream out;
    // Two-space indentation, UTF-8 and no XML declaration, so the text starts with the root
    // element.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Status save_table(const TableModel& model, const std::filesystem::path& file) {
    // The whole document text is built first and handed over in one call, whose status is
    // returned.
    return write_file_atomically(file, table_document_text(model));
}

}  // namespace braidor::tables
