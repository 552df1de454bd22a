/*
 * Shows a dialog that edits a table of SNMP items derived from the given network, held in model_
 * as a core TableModel. Its single grid 0 appears in a GridView, backed by a GridModel and a
 * GridDelegate that both reference model_, so cell edits go straight into model_. The window
 * class, captions and sizes come from the model's descriptor. lay_out fixes the geometry and
 * column widths once, and Set_Lang refreshes the texts on every show. OK accepts only after the
 * table check passes.
 */
#include "tables/snmp_mbus_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"
#include "common/text.h"
#include "tables/grid_delegate.h"
#include "tables/grid_model.h"
#include "tables/grid_view.h"
#include "tables/table_check.h"

namespace braidor::ui {
namespace {

// Pixel spacing. kGridTop leaves room above the grid for the code label and the heading at y 40.
constexpr int kMargin = 8;
constexpr int kButtonHeight = 28;
constexpr int kGridTop = 64;

}  // namespace

SnmpMbusWindow::SnmpMbusWindow(app::Session& session, const std::vector<tables::MbusSnmpNode>& network,
                               QWidget* parent)
    : QDialog(parent), session_(session), model_(tables::make_mbus_snmp_model(tables::mbus_snmp_items(network))) {
    const tables::WindowLayout& layout = model_.descriptor().window;
    setObjectName(qs(layout.window_class));
    L_SW_Code_ = add_software_code_label(this, session.variant().software_code, 14);
    L_SW_Desc_ = add_label(this, "L_SW_Desc", 16, 40);
    QFont bold = L_SW_Desc_->font();
    bold.setBold(true);
    L_SW_Desc_->setFont(bold);

    view_ = new GridView(this);
    view_->setObjectName(qs(model_.grid(0).control));
    // Uses grid index 0 of model_. The GridModel is parented to view_ and is deleted along with
    // it.
    grid_model_ = new GridModel(model_, 0, session_.texts(), view_);
    view_->setModel(grid_model_);
    view_->setItemDelegate(new GridDelegate(model_, 0, view_));
    const bool options = layout.follows_grid_options;
    // Both grid options apply only when the layout follows the grid options. Otherwise Enter moves
    // down and a double click edits.
    view_->set_enter_jumps(options && session_.settings().enable_jump_field_tables);
    view_->set_double_click_auto_size(options && session_.settings().double_click_auto_size);

    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_OK_->setDefault(true);  // the grid keeps Enter for itself
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    connect(Btn_OK_, &QPushButton::clicked, this, &SnmpMbusWindow::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    lay_out();
    // When the table has rows, the cursor starts on the Community_Name column of the first row.
    if (model_.row_limit(0) > 0) view_->setCurrentIndex(grid_model_->index(0, model_.column_index(0, "Community_Name")));
}

SnmpMbusWindow::~SnmpMbusWindow() {
    // Hidden while the grid's model still lives: hiding reads its headers.
    hide();
}

void SnmpMbusWindow::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
}

void SnmpMbusWindow::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    const tables::WindowLayout& layout = model_.descriptor().window;
    setWindowTitle(qs(t[layout.caption_text]));
    set_label_text(L_SW_Desc_, t[layout.heading_text]);
    Btn_OK_->setText(button_caption(t[layout.ok_text]));
    Btn_Cancel_->setText(button_caption(t[layout.cancel_text]));
    // Trims the title. set_corner_text also widens the row-number header to fit it.
    view_->set_corner_text(qs(trim(t[model_.grid(0).row_number_text])));
    assign_mnemonics(this);
}

void SnmpMbusWindow::lay_out() {
    // Width comes from the descriptor and the model's context; height is fixed by the layout.
    const int width = model_.descriptor().client_width(model_.context());
    const int height = model_.descriptor().window.client_height;
    apply_window_look(this, width, height);
    // The buttons sit 8 pixels above the bottom. For a height of 400: buttons_top = 400 - 8 - 28 =
    // 364, and the grid is 364 - 8 - 64 = 292 pixels tall.
    const int buttons_top = height - kMargin - kButtonHeight;
    view_->setGeometry(kMargin, kGridTop, width - 2 * kMargin, buttons_top - kMargin - kGridTop);
    Btn_Cancel_->setGeometry(width - kMargin - 85, buttons_top, 85, kButtonHeight);
    Btn_OK_->setGeometry(width - kMargin - 85 - 6 - 85, buttons_top, 85, kButtonHeight);
    const QFontMetrics metrics = view_->fontMetrics();
    for (int c = 0; c < model_.column_count(0); ++c) {
        // Columns the descriptor does not show stay in the model; only the view hides them.
        view_->setColumnHidden(c, !model_.column_shown(0, c));
        const QString title = qs(tables::column_title(model_.column(0, c), session_.texts()));
        // Width for width_chars zeros plus 12 pixels of padding.
        const int room = metrics.horizontalAdvance(QString(model_.column(0, c).width_chars, QLatin1Char('0'))) + 12;
        // Each column takes the widest of title + 16, the digit room and 56 pixels. A column with
        // width_chars 0 and a short title gets 56.
        view_->setColumnWidth(c, std::max({metrics.horizontalAdvance(title) + 16, room, 56}));
    }
    // The last column takes any spare width.
    view_->horizontalHeader()->setStretchLastSection(true);
}

void SnmpMbusWindow::Btn_OKClick() {
    const Status checked = tables::check_table(model_, session_.texts());
    // A failed check shows its message and keeps the dialog open with the edits intact.
    if (!checked) {
        show_error(this, checked.message());
        return;
    }
    accept();
}

}  // namespace braidor::ui
