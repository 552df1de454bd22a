/*
 * Lists the configurations of the projects folder with their model and, on OK, stores the selected
 * name for the caller to read through choice(). Each showing rebuilds the list: running-model
 * entries first, the rest greyed, with the session's configuration preselected. A custom delegate
 * draws the model text at the right of each row. When nothing is listed and the variant cannot
 * create a configuration, a label takes the list's place.
 */
#include "app/open_conf_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

#include "app/configuration_model.h"
#include "app/configurations.h"
#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {
namespace {

// Paints each entry's model at the right of its row, beside the name.
class ModelBesideName : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QString name = item.text;
        const QString model = index.data(TFOpenConf::kModelRole).toString();
        // With its text cleared, the item is drawn by the style with background, selection and
        // focus only; the name and model are then drawn by hand.
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);  // background and selection

        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -4, 0);
        const bool selected = item.state & QStyle::State_Selected;
        const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
        // With a 300-pixel text area and an 80-pixel model, the name gets 300 - 80 - 12 = 208
        // pixels and is elided to fit; on a very narrow row the floor of 40 wins, so the two texts
        // can overlap.
        const int model_width = item.fontMetrics.horizontalAdvance(model);
        // The name is cut short before the model.
        const int name_width = std::max(40, text.width() - model_width - 12);
        painter->save();
        painter->setPen(item.palette.color(QPalette::Normal, role));
        painter->drawText(QRect(text.left(), text.top(), name_width, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          item.fontMetrics.elidedText(name, Qt::ElideRight, name_width));
        // The model uses the disabled colour of the same role, so it reads as secondary text on
        // selected and unselected rows.
        painter->setPen(item.palette.color(QPalette::Disabled, role));
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, model);
        painter->restore();
    }
};

}  // namespace

TFOpenConf::TFOpenConf(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("TFOpenConf");
    apply_window_look(this, 377, 351);
    add_software_code_label(this, session.variant().software_code,
                            session.product_code() == 2004 ? 18 : 24);
    L_Title_ = add_heading(this, 16, 52);
    L_List_ = add_label(this, "L_List", 16, 78);
    LB_Conf_ = new QListWidget(this);
    LB_Conf_->setObjectName("LB_Conf");
    LB_Conf_->setGeometry(16, 96, 345, 200);
    L_List_->setBuddy(LB_Conf_);
    LB_Conf_->setItemDelegate(new ModelBesideName(LB_Conf_));
    // In place of an empty list, when the variant cannot create a configuration.
    L_None_ = add_label(this, "L_None", 20, 100);
    L_None_->setWordWrap(true);
    L_None_->setGeometry(20, 100, 337, 120);
    L_None_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_None_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_None_->hide();
    const DialogButtons buttons = add_ok_cancel(this, 361, 311);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    // OK with no row selected stores an empty choice and still accepts, so the caller must handle
    // an empty name.
    connect(Btn_OK_, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = LB_Conf_->currentItem();
        choice_ = item ? to_utf8(item->text()) : std::string();
        accept();
    });
    // A double click goes through the OK button's click, so it stores the choice the same way.
    connect(LB_Conf_, &QListWidget::itemDoubleClicked, Btn_OK_, &QPushButton::click);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[46]));
    set_label_text(L_Title_, t[47]);
    set_label_text(L_List_, t[48]);
    Btn_OK_->setText(button_caption(t[49]));
    Btn_Cancel_->setText(button_caption(t[50]));
    assign_mnemonics(this);
}

void TFOpenConf::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
    // choice_ is cleared too, so closing without OK leaves choice() empty rather than an earlier
    // pick.
    LB_Conf_->clear();
    choice_.clear();
    // The running model's configurations (and those that record none) first,
    // then, greyed, those of other models: opening one offers to switch.
    std::vector<app::ConfigurationEntry> entries =
        app::list_configurations_with_models(session_.folders().projects, session_.product_code());
    // stable_partition keeps the listing's own order within each group, only moving running-model
    // entries ahead.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const app::ConfigurationEntry& entry) { return entry.running_model; });
    std::vector<std::string> names;
    for (const app::ConfigurationEntry& entry : entries) {
        names.push_back(entry.name);
        auto* item = new QListWidgetItem(qs(entry.name), LB_Conf_);
        const QString model = qs(app::listed_model_text(entry));
        item->setData(kModelRole, model);
        item->setData(kOtherModelRole, !entry.running_model);
        item->setToolTip(model);
        if (!entry.running_model) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    // The names are passed in display order, so a returned index is a row; a negative one leaves
    // no row selected.
    const int selected = app::preselected_configuration(names, session_.configuration_name());
    if (selected >= 0) LB_Conf_->setCurrentRow(selected);
    const bool can_create = session_.variant().shows_step(app::Step::New);
    // The label appears only for an empty list on a variant without the New step.
    L_None_->setVisible(names.empty() && !can_create);
    if (L_None_->isVisible())
        L_None_->setText(qs(app::how_to_get_a_configuration(can_create, session_.folders().projects, session_.texts())));
}

}  // namespace braidor::ui
