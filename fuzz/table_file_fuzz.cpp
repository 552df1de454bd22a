// Fuzzes the table file reader and the table checks. The first input byte
// picks the row of the table registry (so every table is reached), the
// second one of that table's product codes; the rest is the file. A file
// is read whole, in part with its problems named, or refused with the
// parser's message; the check ends in success or a message; and the table
// written and read back is read whole and writes the same document again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "table_models.h"
#include "tables/table_check.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

using namespace braidor;
using braidor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    const auto tables = tables::all_tables();
    const tables::TableEntry& table = tables[input.pick(tables.size())];
    const int product_code = table.product_codes[input.pick(table.product_codes.size())];
    const std::string_view file = input.rest_text();

    tables::TableModel& model = fuzz::empty_model(table, product_code, 0);
    const tables::TableLoad load = tables::load_table_text(model, file, "table.xml");
    switch (load.state) {
    case tables::TableFileState::read: require(load.problems.empty()); break;
    case tables::TableFileState::incomplete:
    case tables::TableFileState::unreadable: require(!load.problems.empty() && !load.message().empty()); break;
    case tables::TableFileState::absent: require(false); break;
    }
    const Status checked = tables::check_table(model, fuzz::ui_texts());
    if (!checked) require(!checked.failure().message.empty());

    const std::string written = tables::table_document_text(model);
    if (is_valid_utf8(file)) fuzz::require_utf8(written);
    tables::TableModel& reread = fuzz::empty_model(table, product_code, 1);
    const tables::TableLoad again = tables::load_table_text(reread, written, "table.xml");
    require(again.state == tables::TableFileState::read);
    require(tables::table_document_text(reread) == written);
    const Status rechecked = tables::check_table(reread, fuzz::ui_texts());
    require(rechecked.ok() == checked.ok());
    return 0;
}
