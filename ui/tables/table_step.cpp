/*
 * Binds the main window's step buttons to modal windows. Each table that the registry lists for
 * the product code gets a TableWindow. Products whose code uses the CAN frame info or DeviceNet
 * offset project files also get those windows. Every step action holds its own window pointer,
 * which stays null until the first press, so a window is built once, parented to the main window,
 * and shown again with exec on later presses.
 */
#include "tables/table_step.h"

#include "app/main_window.h"
#include "tables/can_info_window.h"
#include "tables/devicenet_offset_window.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"

namespace braidor::ui {

namespace {

// A step that opens a window of its own, created on first use and reused.
template <class Window, class Make>
void add_window_step(TFBraidoreFirmWare& main_window, app::Step step, Make make) {
    // The pointer lives in the mutable lambda, so each step keeps its own window, and the main
    // window must still exist whenever the action runs.
    main_window.set_step_action(step, [&main_window, make, window = (Window*)nullptr]() mutable {
        if (window == nullptr) window = make(&main_window);
        window->exec();
    });
}

// The frame info and DeviceNet offset windows: master and detail forms over
// the frame list or the network.
void add_detail_steps(TFBraidoreFirmWare& main_window) {
    app::Session& session = main_window.session();
    const int code = session.product_code();
    if (app::uses_project_file(code, app::ProjectFile::CanRecInfo)) {
        add_window_step<CanInfoWindow>(main_window, app::Step::CanRecInfo, [&session](QWidget* parent) {
            return new CanInfoWindow(session, tables::CanDirection::receive, parent);
        });
        add_window_step<CanInfoWindow>(main_window, app::Step::CanSendInfo, [&session](QWidget* parent) {
            return new CanInfoWindow(session, tables::CanDirection::send, parent);
        });
    }
    if (app::uses_project_file(code, app::ProjectFile::DNetMDefOff))
        add_window_step<DeviceNetOffsetWindow>(main_window, app::Step::DNetOffset, [&session](QWidget* parent) {
            return new DeviceNetOffsetWindow(session, parent);
        });
}

}  // namespace

void add_table_steps(TFBraidoreFirmWare& main_window) {
    app::Session& session = main_window.session();
    for (const tables::TableEntry* table : tables::tables_of(session.product_code())) {
        main_window.set_step_action(table->step, [&main_window, &session, table, window = (TableWindow*)nullptr]() mutable {
            // Every table window gets the same program clipboard, so a row copied in one table can
            // be pasted in another; the session and the registry entry are held by reference and
            // pointer and must outlive the action.
            if (window == nullptr) window = new TableWindow(session, *table, program_row_clipboard(), &main_window);
            window->exec();
        });
    }
    add_detail_steps(main_window);
}

}  // namespace braidor::ui
