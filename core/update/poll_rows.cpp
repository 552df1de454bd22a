/*
 * Reads the converter's address from the parameter XML file and turns the rows of the Modbus
 * master access table into poll descriptions and slave IDs. Both lists are built by
 * for_each_poll_row, which walks the read grid and then the write grid under one shared cap of
 * kPollRows. Index n of either list therefore belongs to poll n+1. Each section pairs a grid with
 * the UI text numbers of its direction word and column headings, and kColumnAttributes names the
 * matching cell attributes in the same order.
 */
#include "update/poll_rows.h"

#include <pugixml.hpp>

#include "common/text.h"
#include "common/xml_file.h"
#include "tables/modbus_master_table.h"
#include "tables/table_file.h"
#include "tables/table_model.h"
#include "update/poll_state.h"

namespace braidor::update {
namespace {

// One table section: its element and the UI texts of the direction word and
// of the columns Slave ID, Type, Address, NPoint, Mnemonic.
struct SectionTexts {
    int grid;
    int direction;
    int columns[5];
};
// The read section comes first, and this order fixes the poll numbering.
constexpr SectionTexts kSections[] = {
    {tables::kModbusReadGrid, 849, {256, 257, 258, 259, 264}},
    {tables::kModbusWriteGrid, 850, {266, 267, 268, 269, 275}},
};
// Entry c is the cell attribute shown under the heading section.columns[c].
constexpr const char* kColumnAttributes[5] = {"Slave_ID", "Type", "Address", "NPoint", "Mnemonic"};

}  // namespace

std::string converter_address_from_parameters(const std::filesystem::path& parameter_file) {
    static constexpr const char* kKeys[4] = {"PROFINET_IP1", "PROFINET_IP2", "PROFINET_IP3", "PROFINET_IP4"};
    static constexpr const char* kDefaults[4] = {"192", "168", "0", "5"};
    pugi::xml_document doc;
    load_xml_file(parameter_file, doc);
    const pugi::xml_node root = document_root(doc);
    std::string address;
    for (int i = 0; i < 4; ++i) {
        const pugi::xml_node key = root.child(kKeys[i]);
        // A dot goes before every part except the first, which gives four parts joined by three
        // dots.
        if (i > 0) address += ".";
        address += key ? key.text().as_string() : kDefaults[i];
    }
    return address;
}

namespace {

// The rows of the Modbus master access table as its window reads them: the
// read grid's table rows, then the write grid's, at most 1024 in all.
template <class Visit>
void for_each_poll_row(const std::filesystem::path& table_file, int product_code, Visit visit) {
    tables::TableContext context;
    context.product_code = product_code;
    // The product code goes into the context, so the model reads the table of that Modbus-master
    // variant.
    tables::TableModel model(tables::modbus_master_table(), std::move(context));
    const tables::TableLoad load = tables::load_table(model, table_file);
    // Only an absent or unreadable file yields no rows; any other load state still has its rows
    // walked.
    if (load.state == tables::TableFileState::absent || load.state == tables::TableFileState::unreadable) return;
    int polls = 0;
    for (const SectionTexts& section : kSections) {
        const int grid = section.grid;
        // Rows are numbered from 1 up to the grid's used rows. The polls counter carries over from
        // the read grid, so if the read grid has 1000 rows, only the first 24 write rows are
        // taken.
        for (int row = 1; row <= model.used_rows(grid) && polls < kPollRows; ++row, ++polls)
            visit(section, tables::RowView(model, grid, row));
    }
}

}  // namespace

std::vector<std::string> poll_row_descriptions(const std::filesystem::path& table_file, int product_code,
                                               const app::UiTextTable& texts) {
    std::vector<std::string> descriptions;
    for_each_poll_row(table_file, product_code, [&](const SectionTexts& section, const tables::RowView& row) {
        // A read row gives "<text 849>; <text 256> = <Slave_ID>; ..." with each cell followed by
        // "; ".
        std::string text = texts[section.direction] + "; ";
        for (int c = 0; c < 5; ++c) text += texts[section.columns[c]] + " = " + row.cell(kColumnAttributes[c]) + "; ";
        descriptions.push_back(std::move(text));
    });
    return descriptions;
}

std::vector<int> poll_row_slave_ids(const std::filesystem::path& table_file, int product_code) {
    std::vector<int> slaves;
    for_each_poll_row(table_file, product_code, [&](const SectionTexts&, const tables::RowView& row) {
        // The cell is trimmed before it is parsed; an empty or non-numeric Slave_ID gives 0.
        slaves.push_back(static_cast<int>(parse_integer(trim_view(row.cell("Slave_ID"))).value_or(0)));
    });
    return slaves;
}

}  // namespace braidor::update
