#include "tables/table_step.h"

#include "app/main_window.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"

namespace braidor::ui {

void add_table_steps(TFBraidoreFirmWare& main_window) {
    app::Session& session = main_window.session();
    for (const tables::TableEntry* table : tables::tables_of(session.product_code())) {
        main_window.set_step_action(table->step, [&main_window, &session, table, window = (TableWindow*)nullptr]() mutable {
            if (window == nullptr) window = new TableWindow(session, *table, program_row_clipboard(), &main_window);
            window->exec();
        });
    }
}

}  // namespace braidor::ui
