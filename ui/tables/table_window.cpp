/*
 * A modal grid editor for one mapping table, laid out from its descriptor. The constructor builds
 * one GridView per grid of the table model, placing them on tab pages when there are several, and
 * creates only the buttons the layout names. Each showing (FormShow) rebuilds model_ from the
 * table file in place, so the GridModels, which refer to that same model object, stay valid across
 * begin_reload and end_reload. Row buttons act on the grid of the page that is showing and refresh
 * the rows they touched. OK settles stranded rows, checks the table, confirms overwriting a partly
 * read file and saves before accepting.
 */
#include "tables/table_window.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include "app/file_written_note.h"
#include "app/messages.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/window_look.h"
#include "app/window_size.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "tables/grid_delegate.h"
#include "tables/grid_model.h"
#include "tables/grid_view.h"
#include "tables/stranded_rows.h"
#include "tables/table_check.h"
#include "tables/table_csv.h"

namespace braidor::ui {
namespace {

// Fixed geometry in pixels: the outer margin, the height of the button row, and the top of the
// grid area below the title labels.
constexpr int kMargin = 8;
constexpr int kButtonHeight = 28;
constexpr int kGridTop = 64;

}  // namespace

std::optional<std::filesystem::path> native_open_csv_dialog(QWidget* parent, const std::filesystem::path& folder) {
    const QString file = QFileDialog::getOpenFileName(parent, QString(), qs(folder.string()),
                                                      QStringLiteral("CSV File (*.csv);;All files (*)"));
    // An empty name from the dialog means the user cancelled; otherwise the Qt text is turned into
    // a UTF-8 path.
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(to_utf8(file));
}

tables::RowClipboard& program_row_clipboard() {
    // A function-local static: it is created on the first call and the same object is handed to
    // every window.
    static tables::RowClipboard clipboard;
    return clipboard;
}

TableWindow::TableWindow(app::Session& session, const tables::TableEntry& table, tables::RowClipboard& clipboard,
                         QWidget* parent)
    : QDialog(parent),
      session_(session),
      table_(table),
      clipboard_(clipboard),
      model_(tables::make_table_model(table, session.product_code(), session.files())) {
    const tables::TableDescriptor& descriptor = *table.descriptor;
    const tables::WindowLayout& layout = descriptor.window;
    setObjectName(qs(layout.window_class));
    L_SW_Code_ = add_software_code_label(this, session.variant().software_code, 14);
    L_SW_Desc_ = add_label(this, "L_SW_Desc", 16, 40);
    QFont bold = L_SW_Desc_->font();
    bold.setBold(true);
    L_SW_Desc_->setFont(bold);

    QWidget* grid_parent = this;
    // Tabs are used only for two or more grids; a single grid sits directly on the dialog.
    if (model_.grid_count() > 1) {
        pages_ = new QTabWidget(this);
        pages_->setObjectName("PageControl1");
    }
    for (int g = 0; g < model_.grid_count(); ++g) {
        auto* view = new GridView(pages_ ? static_cast<QWidget*>(pages_) : grid_parent);
        view->setObjectName(qs(model_.grid(g).control));
        // The grid model is parented to its view, so it is destroyed together with the view.
        auto* grid_model = new GridModel(model_, g, session_.texts(), view);
        view->setModel(grid_model);
        view->setItemDelegate(new GridDelegate(model_, g, view));
        if (pages_) pages_->addTab(view, QString());
        grid_models_.push_back(grid_model);
        views_.push_back(view);
    }

    // A negative text index in the layout means the table has no such buttons. They then stay
    // null, and both Set_Lang and place_controls skip null buttons.
    if (layout.insert_row_text >= 0) {
        Btn_InsRow_ = add_button("Btn_InsRow");
        Btn_DelRow_ = add_button("Btn_DelRow");
        connect(Btn_InsRow_, &QPushButton::clicked, this, &TableWindow::Btn_InsRowClick);
        connect(Btn_DelRow_, &QPushButton::clicked, this, &TableWindow::Btn_DelRowClick);
    }
    if (layout.select_all_text >= 0) {
        Btn_SelectAll_ = add_button("Btn_SelectAll");
        Btn_ClearAll_ = add_button("Btn_ClearAll");
        connect(Btn_SelectAll_, &QPushButton::clicked, this, [this] { Select_Clear_All_Click(true); });
        connect(Btn_ClearAll_, &QPushButton::clicked, this, [this] { Select_Clear_All_Click(false); });
    }
    if (layout.copy_row_text >= 0) {
        Btn_CopyRow_ = add_button("Btn_CopyRow");
        Btn_PasteRow_ = add_button("Btn_PasteRow");
        connect(Btn_CopyRow_, &QPushButton::clicked, this, &TableWindow::Btn_CopyRowClick);
        connect(Btn_PasteRow_, &QPushButton::clicked, this, &TableWindow::Btn_PasteRowClick);
    }
    if (layout.export_csv) {
        Btn_Export_CSV_ = add_button("Btn_Export_CSV");
        Btn_Import_CSV_ = add_button("Btn_Import_CSV");
        connect(Btn_Export_CSV_, &QPushButton::clicked, this, &TableWindow::Btn_Export_CSVClick);
        connect(Btn_Import_CSV_, &QPushButton::clicked, this, &TableWindow::Btn_Import_CSVClick);
    }
    Btn_OK_ = add_button("Btn_OK");
    // Enter in the grid moves down (the grid keeps it); elsewhere Enter presses
    // the focused button, or OK from a control that is no button.
    Btn_OK_->setDefault(true);
    Btn_Cancel_ = add_button("Btn_Cancel");
    connect(Btn_OK_, &QPushButton::clicked, this, &TableWindow::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Captions are set before place_controls, because it sizes the buttons from their size hints,
    // which depend on the caption text.
    Set_Lang();
    apply_window_look(this, own_size().width(), own_size().height());
    size_columns();
    place_controls();
}

TableWindow::~TableWindow() {
    // Hidden while the table model still lives: hiding lays the grids out
    // once more and their headers read the model.
    hide();
}

QPushButton* TableWindow::add_button(const char* name) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    return button;
}

void TableWindow::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    const tables::WindowLayout& layout = table_.descriptor->window;
    setWindowTitle(qs(t[layout.caption_text]));
    set_label_text(L_SW_Desc_, t[layout.heading_text]);
    Btn_OK_->setText(button_caption(t[layout.ok_text]));
    Btn_Cancel_->setText(button_caption(t[layout.cancel_text]));
    if (Btn_InsRow_) {
        Btn_InsRow_->setText(button_caption(t[layout.insert_row_text]));
        Btn_DelRow_->setText(button_caption(t[layout.delete_row_text]));
    }
    if (Btn_SelectAll_) {
        Btn_SelectAll_->setText(button_caption(t[layout.select_all_text]));
        Btn_ClearAll_->setText(button_caption(t[layout.clear_all_text]));
    }
    if (Btn_CopyRow_) {
        Btn_CopyRow_->setText(button_caption(t[layout.copy_row_text]));
        Btn_PasteRow_->setText(button_caption(t[layout.paste_row_text]));
    }
    if (Btn_Export_CSV_) {
        Btn_Export_CSV_->setText(QStringLiteral("Export CSV"));
        Btn_Import_CSV_->setText(QStringLiteral("Import CSV"));
    }
    if (pages_)
        for (int g = 0; g < model_.grid_count(); ++g) pages_->setTabText(g, qs(t[model_.grid(g).tab_text]));
    for (int g = 0; g < model_.grid_count(); ++g)
        views_[static_cast<std::size_t>(g)]->set_corner_text(qs(trim(t[model_.grid(g).row_number_text])));
    // Emitting headerDataChanged makes each view ask its GridModel for the column titles again, so
    // they appear in the current language.
    for (GridModel* grid_model : grid_models_)
        emit grid_model->headerDataChanged(Qt::Horizontal, 0, grid_model->columnCount() - 1);
    assign_mnemonics(this);
}

QSize TableWindow::own_size() const {
    const tables::TableDescriptor& descriptor = *table_.descriptor;
    // A descriptor may compute its width from the model's context; without that function the
    // window is 800 pixels wide. The height always comes from the layout.
    const int width = descriptor.client_width ? descriptor.client_width(model_.context()) : 800;
    return {width, descriptor.window.client_height};
}

void TableWindow::place_controls() {
    const int width = this->width();
    const int height = this->height();
    // Worked example: in an 800 by 500 window the buttons sit at y 464, and the grid area spans x
    // 8 to 792 and y 64 to 456, which makes it 392 high.
    const int buttons_top = height - kMargin - kButtonHeight;
    QWidget* grid_area = pages_ ? static_cast<QWidget*>(pages_) : views_.front();
    grid_area->setGeometry(kMargin, kGridTop, width - 2 * kMargin, buttons_top - kMargin - kGridTop);

    // Each button as wide as its own width or its caption (a longer one of
    // a language file).
    const auto wide = [](QPushButton* button, int least) { return std::max(least, button->sizeHint().width()); };
    // Optional buttons run left to right from the margin, 6 pixels apart and at least 96 wide
    // each; absent buttons take no room.
    int left = kMargin;
    for (QPushButton* button : {Btn_InsRow_, Btn_DelRow_, Btn_SelectAll_, Btn_ClearAll_, Btn_CopyRow_, Btn_PasteRow_, Btn_Export_CSV_, Btn_Import_CSV_}) {
        if (!button) continue;
        button->setGeometry(left, buttons_top, wide(button, 96), kButtonHeight);
        left += button->width() + 6;
    }
    // Cancel is right-aligned and OK sits 6 pixels to its left: with both 85 wide in an 800-pixel
    // window, Cancel starts at x 707 and OK at x 616.
    const int cancel = wide(Btn_Cancel_, 85);
    const int ok = wide(Btn_OK_, 85);
    Btn_Cancel_->setGeometry(width - kMargin - cancel, buttons_top, cancel, kButtonHeight);
    Btn_OK_->setGeometry(width - kMargin - cancel - 6 - ok, buttons_top, ok, kButtonHeight);
}

void TableWindow::size_columns() {
    for (int g = 0; g < model_.grid_count(); ++g) {
        GridView* view = views_[static_cast<std::size_t>(g)];
        const QFontMetrics metrics = view->fontMetrics();
        for (int c = 0; c < model_.column_count(g); ++c) {
            view->setColumnHidden(c, !model_.column_shown(g, c));
            const tables::ColumnDescriptor& column = model_.column(g, c);
            // Every column gets at least the width of its title plus 16 pixels of padding.
            int wide = metrics.horizontalAdvance(qs(tables::column_title(column, session_.texts()))) + 16;
            if (column.editor == tables::EditorKind::list) {
                // Wide enough for the longest item and the drop-down arrow.
                std::string longest = std::to_string(std::max<std::int64_t>(model_.context().limit(column.items_to_limit) - 1, 0));
                // The seed is the largest number that the list's limit allows, e.g. a limit of 256
                // gives "255", and a limit of zero or less gives "0". Any item drawn wider than
                // the seed replaces it.
                for (std::string_view item : column.items)
                    if (metrics.horizontalAdvance(qs(item)) > metrics.horizontalAdvance(qs(longest))) longest = item;
                wide = std::max(wide, metrics.horizontalAdvance(qs(longest)) + 34);
            } else if (column.editor == tables::EditorKind::text) {
                // Text columns are at least 56 pixels wide, or as wide as width_chars zeros plus
                // 12 pixels when that is more.
                wide = std::max({wide, 56, metrics.horizontalAdvance(QString(column.width_chars, QLatin1Char('0'))) + 12});
            }
            // Every column as wide as its title and its longest value: a
            // window too narrow for them scrolls its grid sideways.
            view->setColumnWidth(c, wide);
        }
        // The last column takes up any room that is left over.
        view->horizontalHeader()->setStretchLastSection(true);
    }
}

void TableWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Geometry is absolute, so every resize places the grid area and the buttons again.
    place_controls();
}

void TableWindow::showEvent(QShowEvent* event) {
    // FormShow runs on every showing, not only the first, so a window reopened after Cancel reads
    // the file again and drops the edits it had.
    FormShow();
    QDialog::showEvent(event);
}

std::filesystem::path TableWindow::table_file() const {
    // The path is empty when the session's files have no path for this table.
    return session_.files().path(table_.file).value_or(std::filesystem::path());
}

void TableWindow::FormShow() {
    // Assigning to model_ keeps the very object the GridModels refer to; begin_reload and
    // end_reload bracket the replacement of its contents.
    for (GridModel* grid_model : grid_models_) grid_model->begin_reload();
    model_ = tables::make_table_model(table_, session_.product_code(), session_.files());
    // load_ keeps what went wrong while reading the file; report_load_problems and Btn_OKClick
    // both consult it.
    load_ = tables::load_table(model_, table_file());
    for (GridModel* grid_model : grid_models_) grid_model->end_reload();
    // Captions, column widths and window size are redone, because the new model may show other
    // columns or compute another width.
    Set_Lang();
    size_columns();
    // own_size is passed as the size the window starts from; place_controls then fits the controls
    // to the size the window actually has.
    open_resizable(this, session_, std::string(table_.descriptor->window.window_class), own_size());
    place_controls();
    for (int g = 0; g < model_.grid_count(); ++g) {
        GridView* view = views_[static_cast<std::size_t>(g)];
        view->scrollToTop();
        // Each grid starts at its first row, on its key column, or on column 0 when the key column
        // index is negative.
        view->setCurrentIndex(view->model()->index(0, std::max(model_.grid(g).key_column, 0)));
    }
    const bool options = table_.descriptor->window.follows_grid_options;
    for (GridView* view : views_) {
        // Both grid options apply only to tables whose layout follows the grid options, and then
        // only as the session settings say.
        view->set_enter_jumps(options && session_.settings().enable_jump_field_tables);
        view->set_double_click_auto_size(options && session_.settings().double_click_auto_size);
    }
    if (pages_) {
        // Tabs of grids that the new model does not show are hidden, and the first page is
        // selected.
        for (int g = 0; g < model_.grid_count(); ++g) pages_->setTabVisible(g, model_.grid_shown(g));
        pages_->setCurrentIndex(0);
    }
    views_.front()->setFocus();
    // The problems are reported through a zero-delay timer, so the message appears after the
    // window is up rather than from inside the show event.
    if (!load_.problems.empty()) QTimer::singleShot(0, this, [this] { report_load_problems(); });
}

void TableWindow::report_load_problems() {
    std::string text = load_.message();
    // A partly read file adds the note that a save will ask first, which matches the confirmation
    // in Btn_OKClick.
    if (load_.save_needs_confirmation())
        text += "\n\nThe grid shows what could be read. The file is replaced only if you confirm a save with OK.";
    show_error(this, text);
}

int TableWindow::current_grid() const { return pages_ ? pages_->currentIndex() : 0; }

bool TableWindow::settle_stranded_rows() {
    const auto stranded = tables::stranded_rows(model_);
    // With no stranded rows the save goes on without asking.
    if (stranded.empty()) return true;
    QMessageBox ask(QMessageBox::Question, windowTitle(),
                    qs(tables::stranded_rows_text(model_, stranded, session_.texts()) +
                       "\n\nMove them up, go back to the table, or save without them?"),
                    QMessageBox::NoButton, this);
    QPushButton* move_up = ask.addButton(QStringLiteral("Move Up"), QMessageBox::AcceptRole);
    QPushButton* without = ask.addButton(QStringLiteral("Save Without Them"), QMessageBox::DestructiveRole);
    QPushButton* back = ask.addButton(QStringLiteral("Go Back"), QMessageBox::RejectRole);
    // Go Back is both the default and the escape button, so Enter, Escape or closing the box keeps
    // the rows and calls off the save.
    ask.setDefaultButton(back);
    ask.setEscapeButton(back);
    ask.exec();
    if (ask.clickedButton() == move_up) {
        // Moving rows up may touch any row, so each grid is refreshed from row 1 to its limit.
        tables::move_stranded_rows_up(model_);
        for (std::size_t g = 0; g < grid_models_.size(); ++g)
            grid_models_[g]->rows_changed(1, model_.row_limit(static_cast<int>(g)));
        return true;
    }
    // The result is true only for Save Without Them; Go Back gives false.
    return ask.clickedButton() == without;
}

void TableWindow::Btn_OKClick() {
    // Stranded rows are settled before the check, so the check sees the rows that will actually be
    // saved.
    if (!settle_stranded_rows()) return;
    const Status checked = tables::check_table(model_, session_.texts());
    if (!checked) {
        show_error(this, checked.message());
        return;
    }
    const std::filesystem::path file = table_file();
    // A file that opened with problems is overwritten only after an explicit yes; a no leaves the
    // window open with the edits still in it.
    if (load_.save_needs_confirmation() &&
        !ask_yes_no(this,
                    file.filename().string() + " could not be read completely when this window opened:\n" +
                        load_.message() + "\n\nReplace the file with the table shown?",
                    true))
        return;
    const Status saved = tables::save_table(model_, file);
    if (!saved) {
        show_error(this, saved.message());
        return;
    }
    // The saved file now matches the model, so the earlier read problems no longer call for
    // confirmation.
    load_ = {};
    record_saved(this, session_, "table " + std::string(model_.descriptor().id));
    accept();
}

void TableWindow::Select_Clear_All_Click(bool select) {
    const int g = current_grid();
    const int column = model_.first_check_column(g);
    // When this grid has no check-box column, nothing happens.
    if (column < 0) return;
    // Every row of that column is set to "Y" or "N", so the whole grid is refreshed afterwards.
    model_.set_column(g, column, select ? "Y" : "N");
    grid_models_[static_cast<std::size_t>(g)]->rows_changed(1, model_.row_limit(g));
}

void TableWindow::Btn_InsRowClick() {
    const int g = current_grid();
    const int row = grid_view(g)->current_row();
    // Inserting at the current row pushes the rows below it down by one. When the last row within
    // the limit is in use it would drop off, so the user must confirm first.
    if (model_.insert_loses_last_row(g, row) &&
        !ask_yes_no(this, "Row " + std::to_string(model_.row_limit(g)) +
                              " is in use and will be lost. Insert a row anyway?", true))
        return;
    model_.insert_row(g, row);
    // Every row from the insertion point to the limit has moved, so all of them are refreshed.
    grid_models_[static_cast<std::size_t>(g)]->rows_changed(row, model_.row_limit(g));
}

void TableWindow::Btn_DelRowClick() {
    const int g = current_grid();
    const int row = grid_view(g)->current_row();
    // The question text comes from the model, and nothing is deleted when the answer is no.
    if (!ask_yes_no(this, model_.delete_question(g, row, session_.texts()))) return;
    model_.delete_row(g, row);
    grid_models_[static_cast<std::size_t>(g)]->rows_changed(row, model_.row_limit(g));
}

void TableWindow::Btn_CopyRowClick() {
    const int g = current_grid();
    // The row is copied into the shared clipboard, which any table window can paste from.
    model_.copy_row(g, grid_view(g)->current_row(), clipboard_);
}

void TableWindow::Btn_PasteRowClick() {
    const int g = current_grid();
    const int row = grid_view(g)->current_row();
    // check_paste decides before anything changes: a refusal stops the paste and shows its
    // message, and asks_overwrite requires a yes to text 1100 first.
    const tables::PasteCheck check = model_.check_paste(g, row, clipboard_, session_.texts());
    if (check.refused) {
        show_error(this, check.refused->message);
        return;
    }
    if (check.asks_overwrite && !ask_yes_no(this, session_.texts()[1100])) return;
    model_.paste_row(g, row, clipboard_);
    // A paste changes only the current row, so only that row is refreshed.
    grid_models_[static_cast<std::size_t>(g)]->rows_changed(row, row);
}

void TableWindow::Btn_Export_CSVClick() {
    const int g = current_grid();
    // The save dialog starts in the project folder with a CSV filter, and only the grid of the
    // page that is showing is exported.
    const auto chosen = save_dialog_(this, {session_.files().folder(), {}, "CSV File (*.csv)", "csv"});
    if (!chosen) return;
    std::error_code ec;
    // An existing file needs a yes to text 1103 first. With the error_code overload, a failed
    // existence check counts as no file, so the file is written without asking.
    if (std::filesystem::exists(*chosen, ec) && !ask_yes_no(this, session_.texts()[1103])) return;
    const Status written = write_file_atomically(*chosen, tables::export_csv(model_, g, session_.texts()));
    if (!written) return show_error(this, written.message());
    show_file_written(this, *chosen);
}

void TableWindow::Btn_Import_CSVClick() {
    const int g = current_grid();
    const auto chosen = open_dialog_(this, session_.files().folder());
    if (!chosen) return;
    // The file is read before the question is asked, so an unreadable file fails without any
    // prompt.
    const Result<std::string> bytes = read_whole_file(*chosen);
    if (!bytes) {
        show_error(this, bytes.failure().message);
        return;
    }
    QMessageBox ask(QMessageBox::Question, windowTitle(),
                    qs("Import " + chosen->filename().string() +
                       ": replace the rows of the table, or append the file's rows after its last row?"),
                    QMessageBox::NoButton, this);
    QPushButton* replace = ask.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    QPushButton* append = ask.addButton(QStringLiteral("Append"), QMessageBox::AcceptRole);
    ask.addButton(QMessageBox::Cancel);
    ask.setDefaultButton(QMessageBox::Cancel);
    ask.exec();
    // Any answer other than Replace or Append, including Cancel or closing the box, leaves the
    // table untouched.
    if (ask.clickedButton() != replace && ask.clickedButton() != append) return;
    const auto mode = ask.clickedButton() == append ? tables::ImportMode::append : tables::ImportMode::replace;
    GridModel* grid_model = grid_models_[static_cast<std::size_t>(g)];
    // end_reload follows import_csv even when the import fails, so the grid is never left in the
    // middle of a reload.
    grid_model->begin_reload();
    const Result<int> imported = tables::import_csv(model_, g, *bytes, mode, session_.texts());
    grid_model->end_reload();
    if (!imported) {
        show_error(this, imported.failure().message);
        return;
    }
    show_information(this, "Rows imported: " + std::to_string(*imported) + ". OK saves the table.");
}

}  // namespace braidor::ui
