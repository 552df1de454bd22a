/*
 * The M-Bus Network window: a tree of the network's nodes and variables on the left, two pages of
 * fields on the right, and buttons to import, export, reorder and save. editor_ holds the network
 * and the selection, and each edit goes through it. after_change then rebuilds the tree, with
 * refresh_map recomputing positions and the byte count, and refills the pages from the selection.
 * Each showing reloads the limits and the network from the project files and resets the pages. OK
 * checks the byte budget and the overwrite question, may store the byte count in the parameter
 * file, then saves; closing without OK asks first when the editor reports changes.
 */
#include "mbus/meter_bus_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <system_error>

#include "app/file_written_note.h"
#include "app/messages.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/window_look.h"
#include "app/window_size.h"
#include "common/text.h"
#include "mbus/network_export.h"
#include "mbus/network_file.h"
#include "mbus/meter_bus_controls.h"
#include "mbus/new_node_dialog.h"
#include "tables/snmp_mbus_grid.h"
#include "tables/snmp_mbus_window.h"

namespace braidor::ui {
namespace {

namespace fs = std::filesystem;
using namespace meter_bus;
using mbus::AddressKind;

constexpr int kWidth = 960;
constexpr int kHeight = 628;
// Item data roles. Node items hold their node index and -1 as variable, variable items hold both
// indexes, and the root holds -1 for both; the selection handler and select_in_tree go by these.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kVariableRole = Qt::UserRole + 1;

// E.g. a node at address 5 described as Boiler shows as "ID 5 - Boiler".
std::string node_text(const mbus::MeterNode& node) {
    return "ID " + std::to_string(node.address()) + " - " + node.description;
}

}  // namespace

std::optional<fs::path> native_open_file_dialog(QWidget* parent, const fs::path& folder, const std::string& filter) {
    const QString chosen = QFileDialog::getOpenFileName(parent, QString(), QString::fromStdString(folder.string()),
                                                        qs(filter));
    // getOpenFileName returns an empty string on cancel, which becomes nullopt.
    if (chosen.isEmpty()) return std::nullopt;
    return fs::path(chosen.toStdString());
}

TFMeter_Bus::TFMeter_Bus(app::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), new_node_(new TFNewIDNode(session, this)) {
    setObjectName("TFMeter_Bus");
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code);
    L_Title_ = add_heading(this, 16, 52);
    L_Bytes_Used_ = add_label(this, "L_Bytes_Used", 476, 52);
    QFont bold = L_Bytes_Used_->font();
    bold.setBold(true);
    L_Bytes_Used_->setFont(bold);
    // The byte label spans from x 476 to 16 pixels short of the right edge and is right-aligned,
    // so the count ends flush with the tab widget below it.
    L_Bytes_Used_->setGeometry(476, 52, kWidth - 16 - 476, 20);
    L_Bytes_Used_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    build_tree();
    PC_Panel_ = new QTabWidget(this);
    PC_Panel_->setObjectName("PC_Panel");
    PC_Panel_->setGeometry(476, 80, 468, 484);
    // The pages are made without a parent; addTab reparents them to the tab widget.
    TS_Nodes_ = new QWidget;
    TS_Nodes_->setObjectName("TS_Nodes");
    TS_Variables_ = new QWidget;
    TS_Variables_->setObjectName("TS_Variables");
    // Tab captions stay empty until Set_Lang fills them.
    PC_Panel_->addTab(TS_Nodes_, QString());
    PC_Panel_->addTab(TS_Variables_, QString());
    build_node_page(TS_Nodes_);
    build_variable_page(TS_Variables_);

    Btn_Import_ = button(this, "Btn_Import", 16, 580, 130);
    Btn_Export_ = button(this, "Btn_Export", 154, 580, 130);
    auto* up = button(this, "Btn_Move_Up", 300, 580, 80);
    auto* down = button(this, "Btn_Move_Down", 386, 580, 80);
    // Product code 21 with a fixed SNMP map keeps each item's trap settings in the network.
    Btn_SNMP_Access_ = button(this, "Btn_SNMP_Access", 476, 580, 130);
    // Stays hidden until load decides from the product code and the map limits.
    Btn_SNMP_Access_->hide();
    const DialogButtons buttons = add_ok_cancel(this, kWidth - 16, 580);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    connect(Btn_OK_, &QPushButton::clicked, this, &TFMeter_Bus::Btn_OKClick);
    connect(Btn_Import_, &QPushButton::clicked, this, &TFMeter_Bus::Btn_ImportClick);
    connect(Btn_Export_, &QPushButton::clicked, this, &TFMeter_Bus::Btn_ExportClick);
    connect(Btn_SNMP_Access_, &QPushButton::clicked, this, &TFMeter_Bus::Btn_SNMP_AccessClick);
    // Move_Item gets -1 for up and +1 for down; the editor decides whether the selection can move.
    connect(up, &QPushButton::clicked, this, [this] { Move_Item(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move_Item(1); });
    follow_window(TV_Network_, kGrow);
    follow_window(PC_Panel_, kMoveRight);
    follow_window(L_Bytes_Used_, kMoveRight);
    for (QWidget* button : {Btn_Import_, Btn_Export_, up, down}) follow_window(button, kMoveDown);
    for (QWidget* button : {Btn_SNMP_Access_, Btn_OK_, Btn_Cancel_}) follow_window(button, kMoveRight | kMoveDown);
    Set_Lang();
}

void TFMeter_Bus::build_tree() {
    TV_Network_ = new QTreeWidget(this);
    TV_Network_->setObjectName("TV_Network");
    TV_Network_->setGeometry(16, 80, 450, 484);
    TV_Network_->setColumnCount(3);
    // Set_Lang replaces the first two header captions; the third keeps "Length".
    TV_Network_->setHeaderLabels({QString(), "Position", "Length"});
    // The names as wide as they are (the tree scrolls sideways when they
    // are wider than it), the positions take the rest.
    TV_Network_->header()->setStretchLastSection(false);
    // Column 0 follows its longest name, column 1 stretches, and column 2 stays at 50, the least
    // any section may be.
    TV_Network_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TV_Network_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    TV_Network_->header()->setMinimumSectionSize(50);
    TV_Network_->setColumnWidth(2, 50);
    TV_Network_->setUniformRowHeights(true);
    // The actions added below form the tree's context menu.
    TV_Network_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The menu opens with the context-menu key too; Delete deletes in the tree.
    const struct {
        const char* name;
        const char* text;
        std::function<void()> run;
        QKeySequence shortcut;
    } actions[] = {
        {"Act_Copy_Variable", "Copy Variable", [this] { Copy_Variable(); }, {}},
        {"Act_Paste_Variable", "Paste Variable", [this] { Paste_Variable(); }, {}},
        {"Act_Copy_Node", "Copy Node", [this] { Copy_Node(); }, {}},
        {"Act_Paste_Node", "Paste Node", [this] { Paste_Node(); }, {}},
        {"Act_Delete_Items", "Delete Items", [this] { Delete_Items(); }, QKeySequence(QKeySequence::Delete)},
        {"Act_Enable_Item", "Enable", [this] { Enable_Item(true); }, {}},
        {"Act_Disable_Item", "Disable", [this] { Enable_Item(false); }, {}},
    };
    for (const auto& a : actions) {
        auto* action = new QAction(a.text, TV_Network_);
        action->setObjectName(a.name);
        action->setShortcut(a.shortcut);
        // WidgetShortcut makes Delete act only while the tree has focus, so Delete in a field on
        // the pages still edits text.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, a.run);
        TV_Network_->addAction(action);
    }
    connect(TV_Network_, &QTreeWidget::itemSelectionChanged, this, &TFMeter_Bus::TV_NetworkSelectionChanged);
}

void TFMeter_Bus::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    // Text 743 names the window, the tree's first header, and the root item made in rebuild_tree.
    setWindowTitle(qs(t[743]));
    set_label_text(L_Title_, t[744]);
    Btn_OK_->setText(button_caption(t[745]));
    Btn_Cancel_->setText(button_caption(t[746]));
    Btn_Import_->setText(button_caption(t[747]));
    Btn_Export_->setText(button_caption(t[906]));
    PC_Panel_->setTabText(0, qs(trim(t[748])));
    PC_Panel_->setTabText(1, qs(trim(t[749])));
    TV_Network_->headerItem()->setText(0, qs(t[743]));
    TV_Network_->headerItem()->setText(1, qs(trim(t[780])));
    CB_Enable_Node_->setText(label_caption(t[750]));
    set_label_text(L_Node_Desc_, t[751]);
    RB_Primary_->setText(label_caption(t[752]));
    RB_Secondary_->setText(label_caption(t[753]));
    CB_Node_State_->setText(label_caption(t[754]));
    CB_Ident_Num_->setText(label_caption(t[755]));
    set_label_text(L_Swap_IN_, t[756]);
    CB_BCDtoINT_IN_->setText(label_caption(t[757]));
    CB_Send_SND_NKE_->setText(label_caption(t[758]));
    CB_Reset_App_->setText(label_caption(t[759]));
    set_label_text(L_Var_List_, t[760]);
    set_label_text(L_Cut_After_, t[761]);
    set_label_text(L_Frames_, t[762]);
    CB_Enable_Var_->setText(label_caption(t[765]));
    set_label_text(L_Var_Desc_, t[766]);
    set_label_text(L_Type_, t[767]);
    set_label_text(L_VIF_ASCII_, t[768]);
    set_label_text(L_Fun_Field_, t[769]);
    set_label_text(L_Dim_, t[770]);
    set_label_text(L_Length_, t[771]);
    set_label_text(L_Unit_, t[772]);
    CB_Scale_->setText(label_caption(t[773]));
    set_label_text(L_StoNumber_, t[774]);
    set_label_text(L_Tariff_, t[775]);
    set_label_text(L_VIFE_, t[776]);
    CB_BCDtoINT_->setText(label_caption(t[777]));
    CB_SWAP_->setText(label_caption(t[778]));
    CB_TP_Mod_Regs_->setText(label_caption(t[779]));
    set_label_text(L_Position_, t[780]);
    // These captions are not taken from the text table, so they stay English in every language.
    set_label_text(L_Post_Operation_, "Post Operation");
    CB_ForceInteger32_->setText("Force Integer 32");
    CB_Conv_Float_->setText("Convert in Float");
    // Every caption afresh, so that each opening gives the same mnemonics.
    findChild<QPushButton*>("Btn_Move_Up")->setText("Move Up");
    findChild<QPushButton*>("Btn_Move_Down")->setText("Move Down");
    Btn_SNMP_Access_->setText("SNMP Access");
    keep_after_caption(L_Swap_IN_, {CB_Swap_IN_});
    widen_to_captions(PC_Panel_);
    // The buttons of the bottom row as wide as their captions need.
    struct BottomButton {
        QPushButton* button;
        int least_width;
        int gap_after;
    };
    int left = 16;
    // At their least widths the row repeats the constructor's layout: Import at 16, Export at 16 +
    // 130 + 8 = 154, Move Up at 154 + 130 + 16 = 300, Move Down at 300 + 80 + 6 = 386. A longer
    // caption pushes the later buttons right.
    for (const BottomButton& b : {BottomButton{Btn_Import_, 130, 8}, BottomButton{Btn_Export_, 130, 16},
                                  BottomButton{findChild<QPushButton*>("Btn_Move_Up"), 80, 6},
                                  BottomButton{findChild<QPushButton*>("Btn_Move_Down"), 80, 0}}) {
        b.button->setGeometry(left, b.button->y(), std::max(b.least_width, b.button->sizeHint().width()),
                              b.button->height());
        left += b.button->width() + b.gap_after;
    }
    // The node and variable buttons take their captions from the text table according to the
    // selection, so show_selection sets them here as well.
    show_selection();
    assign_mnemonics(this);
}

void TFMeter_Bus::showEvent(QShowEvent* event) {
    open_resizable(this, session_, "TFMeter_Bus", {kWidth, kHeight});
    // Each opening as the first: nothing selected, the default values on
    // the Nodes page, the same mnemonics.
    load();
    // Both pages get default values after load has filled them from the editor's selection.
    node_fields_to_panel(mbus::NodeFields{});
    variable_fields_to_panel(mbus::VariableFields{});
    PC_Panel_->setCurrentWidget(TS_Nodes_);
    Set_Lang();
    QDialog::showEvent(event);
    if (!load_problems_.empty()) {
        // Said once the window stands, so that the user sees what it concerns.
        QTimer::singleShot(0, this, [this, text = load_problems_] { show_error(this, text); });
        load_problems_.clear();
    }
}

void TFMeter_Bus::load() {
    // Limits are read on every load, so a parameter file changed between showings takes effect.
    limits_ = mbus::load_network_limits(session_.files().parameter_file(), session_.product_code());
    mbus::LoadedNetwork loaded;
    // Without an M-Bus file path, loaded stays default-constructed and the editor starts from its
    // default network.
    if (const auto file = session_.files().path(app::ProjectFile::MBus))
        loaded = mbus::load_network(*file, session_.product_code());
    confirm_overwrite_ = loaded.save_needs_confirmation();
    // Problems are only kept here; showEvent or Btn_ImportClick shows them.
    load_problems_ = loaded.problems.empty() ? std::string() : loaded.load_message();
    overwrite_question_ = loaded.overwrite_question();
    editor_.reset(std::move(loaded.network));
    // Shown for code 21 with a fixed map only; any other code, or a variable map, hides it.
    Btn_SNMP_Access_->setVisible(session_.product_code() == 21 && !limits_.map.variable_snmp_map);
    // Cut After goes back to its first entry, one frame.
    CB_Cut_After_->setCurrentIndex(0);
    TV_Network_->clear();  // a network read afresh opens collapsed
    // With the tree empty, tree_matches_network fails and rebuild_tree makes every item anew, with
    // no expansion to carry over.
    rebuild_tree();
    show_selection();
}

void TFMeter_Bus::refresh_map() {
    // map_ holds the positions and sizes shown in the tree and used by Export; it is recomputed on
    // each rebuild.
    map_ = mbus::compute_network_map(editor_.network(), limits_.map);
    // Text 810 is the caption, directly followed by the byte count.
    L_Bytes_Used_->setText(qs(session_.texts()[810] + std::to_string(map_.bytes_used())));
    // Red while OK would refuse the network, amber while it would only warn.
    const mbus::BudgetVerdict verdict = mbus::check_budget(map_.bytes_used(), limits_, session_.texts()).verdict;
    // In the normal case an empty style sheet returns the label to the default colour.
    L_Bytes_Used_->setStyleSheet(verdict == mbus::BudgetVerdict::refused   ? "color: rgb(200, 0, 0);"
                                 : verdict == mbus::BudgetVerdict::warning ? "color: rgb(190, 110, 0);"
                                                                           : QString());
}

namespace {

void paint(QTreeWidgetItem* item, bool polled) {
    // One brush, made on first use, is shared by every item; polled items get an empty brush,
    // which means the default colour.
    static const QBrush grey(QColor(140, 140, 140));
    for (int c = 0; c < 3; ++c) item->setForeground(c, polled ? QBrush() : grey);
}

void fill_node_item(QTreeWidgetItem* item, const mbus::MeterNode& node, const mbus::NodeMap& nm, int n) {
    item->setText(0, qs(node_text(node)));
    item->setData(0, kNodeRole, n);
    item->setData(0, kVariableRole, -1);
    QString where;
    QString length;
    if (nm.polled()) {
        QStringList parts;
        // Example: state size 2 at position 0 and ident size 4 at position 2 show "state 0, ident
        // 2" with length 6; a polled node with neither shows both columns empty.
        if (nm.node_state_size) parts << QString("state %1").arg(nm.node_state_position);
        if (nm.ident_size) parts << QString("ident %1").arg(nm.ident_position);
        where = parts.join(", ");
        if (nm.node_state_size || nm.ident_size) length = QString::number(nm.node_state_size + nm.ident_size);
    } else {
        where = nm.polling == mbus::NodePolling::disabled ? "not polled: node disabled"
                                                          : "not polled: no enabled variable";
    }
    item->setText(1, where);
    // Only unpolled nodes get a tooltip, repeating the reason text.
    item->setToolTip(1, nm.polled() ? QString() : where);
    item->setText(2, length);
    paint(item, nm.polled());
}

void fill_variable_item(QTreeWidgetItem* item, const mbus::MeterVariable& v, const mbus::VariableMap& vm, int n,
                        int i) {
    item->setText(0, qs("VAR - " + v.desc));
    item->setData(0, kNodeRole, n);
    item->setData(0, kVariableRole, i);
    if (vm.polled) {
        item->setText(1, QString::number(vm.position));
        // A variable with a scale byte shows its size plus that byte, e.g. "4+1".
        item->setText(2, vm.scale_byte ? QString("%1+1").arg(vm.size) : QString::number(vm.size));
    } else {
        item->setText(1, v.enable ? "not polled" : "not polled: disabled");
        item->setText(2, QString());
    }
    paint(item, vm.polled);
}

}  // namespace

bool TFMeter_Bus::tree_matches_network() const {
    QTreeWidgetItem* root = TV_Network_->topLevelItem(0);
    const auto& nodes = editor_.network().nodes;
    // Only counts are compared: the number of nodes and of variables under each. A move or a
    // modification keeps them equal, so the items are reused and refilled by index.
    if (root == nullptr || root->childCount() != static_cast<int>(nodes.size())) return false;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (root->child(static_cast<int>(n))->childCount() != static_cast<int>(nodes[n].variables.size())) return false;
    return true;
}

void TFMeter_Bus::rebuild_tree() {
    // map_ is recomputed first because both branches index map_.nodes with the network's node
    // indexes.
    refresh_map();
    // updating_tree_ makes TV_NetworkSelectionChanged ignore the selection signals that clearing
    // and refilling the tree emit, so the editor's selection survives the rebuild.
    updating_tree_ = true;
    // Repainting is held off until every item is filled.
    TV_Network_->setUpdatesEnabled(false);
    const auto& nodes = editor_.network().nodes;
    if (tree_matches_network()) {
        // Same shape (a modification, an enable or disable): texts in place.
        QTreeWidgetItem* root = TV_Network_->topLevelItem(0);
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            QTreeWidgetItem* item = root->child(static_cast<int>(n));
            fill_node_item(item, nodes[n], map_.nodes[n], static_cast<int>(n));
            for (std::size_t i = 0; i < nodes[n].variables.size(); ++i)
                fill_variable_item(item->child(static_cast<int>(i)), nodes[n].variables[i], map_.nodes[n].variables[i],
                                   static_cast<int>(n), static_cast<int>(i));
        }
    } else {
        // The nodes the user opened stay open across the rebuild.
        std::vector<bool> expanded;
        if (QTreeWidgetItem* old_root = TV_Network_->topLevelItem(0)) {
            // Expansion is remembered by position, not by node, so whichever node lands at the
            // same index reopens after a change of shape.
            expanded.resize(static_cast<std::size_t>(old_root->childCount()));
            for (int i = 0; i < old_root->childCount(); ++i)
                expanded[static_cast<std::size_t>(i)] = old_root->child(i)->isExpanded();
        }
        TV_Network_->clear();
        auto* root = new QTreeWidgetItem(TV_Network_, QStringList{qs(session_.texts()[743])});
        root->setData(0, kNodeRole, -1);
        root->setData(0, kVariableRole, -1);
        QList<QTreeWidgetItem*> node_items;
        node_items.reserve(static_cast<qsizetype>(nodes.size()));
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            auto* item = new QTreeWidgetItem;
            fill_node_item(item, nodes[n], map_.nodes[n], static_cast<int>(n));
            for (std::size_t i = 0; i < nodes[n].variables.size(); ++i)
                fill_variable_item(new QTreeWidgetItem(item), nodes[n].variables[i], map_.nodes[n].variables[i],
                                   static_cast<int>(n), static_cast<int>(i));
            node_items.append(item);
        }
        // The children are added in one call, after each node item has its variables.
        root->addChildren(node_items);
        root->setExpanded(true);
        // Only indexes present in both the old and the new tree are restored; a node added at the
        // end starts collapsed.
        for (std::size_t i = 0; i < expanded.size() && i < nodes.size(); ++i)
            if (expanded[i]) root->child(static_cast<int>(i))->setExpanded(true);
    }
    // Still inside the guard, so selecting the editor's item does not feed back into the editor.
    select_in_tree();
    TV_Network_->setUpdatesEnabled(true);
    updating_tree_ = false;
}

void TFMeter_Bus::select_in_tree() {
    QTreeWidgetItem* root = TV_Network_->topLevelItem(0);
    QTreeWidgetItem* target = nullptr;
    // A negative node index selects nothing; a variable index is used only under an existing node
    // item.
    if (root && editor_.selected_node() >= 0) {
        target = root->child(editor_.selected_node());
        // The node is expanded so that a selected variable beneath it can be shown.
        if (target) target->setExpanded(true);
        if (target && editor_.selected_variable() >= 0) target = target->child(editor_.selected_variable());
    }
    // The flag is restored rather than cleared, since rebuild_tree calls this with it already set
    // and clears it itself.
    const bool was = updating_tree_;
    updating_tree_ = true;
    TV_Network_->clearSelection();
    if (target) {
        target->setSelected(true);
        TV_Network_->setCurrentItem(target);
        TV_Network_->scrollToItem(target);
    }
    updating_tree_ = was;
}

void TFMeter_Bus::TV_NetworkSelectionChanged() {
    if (updating_tree_) return;
    const QList<QTreeWidgetItem*> selected = TV_Network_->selectedItems();
    if (selected.isEmpty()) {
        editor_.select(-1);
    } else {
        // The root item carries -1 in both roles, so choosing it passes -1, -1 to the editor.
        editor_.select(selected.front()->data(0, kNodeRole).toInt(), selected.front()->data(0, kVariableRole).toInt());
    }
    show_selection();
    // The page follows the selection; with neither a node nor a variable current, it stays as it
    // is.
    if (editor_.current_variable()) PC_Panel_->setCurrentWidget(TS_Variables_);
    else if (editor_.current_node()) PC_Panel_->setCurrentWidget(TS_Nodes_);
}

void TFMeter_Bus::show_selection() {
    const app::UiTextTable& t = session_.texts();
    const mbus::MeterNode* node = editor_.current_node();
    const mbus::MeterVariable* variable = editor_.current_variable();
    // Text 764 when a node itself is selected, else 763; the same condition makes Btn_NodeClick
    // pass adding as false.
    Btn_Node_->setText(button_caption(t[node && !variable ? 764 : 763]));
    // Likewise 782 with a variable selected, 781 otherwise.
    Btn_Variable_->setText(button_caption(t[variable ? 782 : 781]));
    if (node) {
        node_fields_to_panel(mbus::node_fields(*node));
    } else {
        // With no node, the Nodes page check boxes go back to their defaults with Enable checked,
        // while the text fields and lists keep what they show.
        for (QCheckBox* box : {CB_Send_SND_NKE_, CB_Reset_App_, CB_Node_State_, CB_Ident_Num_, CB_BCDtoINT_IN_})
            box->setChecked(false);
        CB_Enable_Node_->setChecked(true);
    }
    // A node without a variable resets the Variables page to defaults; with no node that page is
    // left alone.
    if (node) variable_fields_to_panel(variable ? mbus::variable_fields(*variable) : mbus::VariableFields{});
    update_variable_rows();
    update_paste_actions();
}

void TFMeter_Bus::update_paste_actions() {
    if (auto* paste = TV_Network_->findChild<QAction*>("Act_Paste_Variable"))
        paste->setEnabled(editor_.copied_variable_value().has_value());
    if (auto* paste = TV_Network_->findChild<QAction*>("Act_Paste_Node"))
        paste->setEnabled(editor_.copied_node_value().has_value());
}

void TFMeter_Bus::Btn_SNMP_AccessClick() {
    // The SNMP window works on a list taken from the network; the network is copied, updated and
    // handed to the editor only on accept.
    SnmpMbusWindow window(session_, tables::mbus_snmp_nodes(editor_.network()), this);
    if (window.exec() != QDialog::Accepted) return;
    mbus::MeterNetwork network = editor_.network();
    tables::apply_mbus_snmp_updates(network, window.updates());
    editor_.replace(std::move(network));
    after_change();
}

void TFMeter_Bus::after_change() {
    rebuild_tree();
    show_selection();
}

void TFMeter_Bus::Btn_NodeClick() {
    // adding is false only when a node itself is selected; with a variable or nothing selected,
    // the fields go to the editor as a new node.
    const bool adding = !(editor_.current_node() && !editor_.current_variable());
    if (const Status applied = editor_.apply_node(node_fields_from_panel(), adding, session_.texts()); !applied) {
        show_error(this, applied.message());
        return;
    }
    after_change();
}

void TFMeter_Bus::Btn_VariableClick() {
    // A variable needs a current node: a node selected alone means adding, and a selected variable
    // means modifying it.
    if (!editor_.current_node()) return;
    const bool adding = editor_.current_variable() == nullptr;
    const Status applied = editor_.apply_variable(variable_fields_from_panel(), adding, session_.texts());
    if (!applied) {
        show_error(this, applied.message());
        return;
    }
    after_change();
}

void TFMeter_Bus::Copy_Variable() {
    // The paste actions are refreshed even after a failed copy, from whatever the editor still
    // holds.
    if (const Status s = editor_.copy_variable(session_.texts()); !s) show_error(this, s.message());
    update_paste_actions();
}

void TFMeter_Bus::Paste_Variable() {
    if (const Status s = editor_.paste_variable(session_.texts()); !s) {
        show_error(this, s.message());
        return;
    }
    after_change();
}

void TFMeter_Bus::Copy_Node() {
    if (const Status s = editor_.copy_node(session_.texts()); !s) show_error(this, s.message());
    update_paste_actions();
}

void TFMeter_Bus::Paste_Node() {
    if (!editor_.copied_node_value()) {
        show_error(this, session_.texts()[795]);
        return;
    }
    // The new-node dialog starts from the copied node and the current network, and the editor
    // pastes what it returns; cancelling leaves the network unchanged.
    new_node_->preset(*editor_.copied_node_value(), editor_.network());
    if (new_node_->exec() != QDialog::Accepted) return;
    editor_.paste_node(new_node_->chosen());
    after_change();
}

void TFMeter_Bus::Delete_Items() {
    // Text 790 with no node selected (the root or nothing), 792 for a variable, 791 for a node.
    const int question = editor_.current_node() == nullptr ? 790 : editor_.current_variable() ? 792 : 791;
    if (!ask_yes_no(this, session_.texts()[question])) return;
    editor_.delete_selected();
    after_change();
}

void TFMeter_Bus::Move_Item(int step) {
    // When move_selected reports no move, the tree is not rebuilt.
    if (editor_.move_selected(step)) after_change();
}

void TFMeter_Bus::Enable_Item(bool enable) {
    if (!editor_.current_node()) return;
    // Enabling changes only texts and colours, so the shape stays the same and rebuild_tree
    // refills the items in place.
    editor_.set_selected_enabled(enable);
    after_change();
}

void TFMeter_Bus::Btn_OKClick() {
    const mbus::BudgetCheck budget = mbus::check_budget(map_.bytes_used(), limits_, session_.texts());
    // A refused budget stops OK before any question; a warning is shown only after the overwrite
    // question has been answered yes.
    if (budget.verdict == mbus::BudgetVerdict::refused) {
        show_error(this, budget.message.message);
        return;
    }
    if (confirm_overwrite_ && !ask_yes_no(this, overwrite_question_, true)) return;
    if (budget.verdict == mbus::BudgetVerdict::warning) show_warning(this, budget.message.message);
    const auto file = session_.files().path(app::ProjectFile::MBus);
    // Without an M-Bus file path OK does nothing and the window stays open.
    if (!file) return;
    // With automatic calculation the byte count is written to the parameter file first; if that
    // fails, the network is not saved either.
    if (limits_.auto_calculation) {
        const Status stored = mbus::store_number_byte_out(session_.files().parameter_file(), session_.product_code(),
                                                          budget.bytes_used);
        if (!stored) {
            show_error(this, stored.message());
            return;
        }
    }
    if (const Status saved = mbus::save_network(editor_.network(), session_.product_code(), *file); !saved) {
        show_error(this, saved.message());
        return;
    }
    // Cleared once saved; load sets it again from the file on the next showing.
    confirm_overwrite_ = false;
    record_saved(this, session_, "M-Bus network");
    accept();
}

void TFMeter_Bus::reject() {
    // Escape reaches here too; when the editor has changes, answering no keeps the window open.
    if (editor_.changed() && !ask_yes_no(this, session_.texts()[798])) return;
    QDialog::reject();
}

void TFMeter_Bus::Btn_ImportClick() {
    const auto file = session_.files().path(app::ProjectFile::MBus);
    if (!file) return;
    const auto chosen = open_dialog_(this, session_.configuration_path(), "XML File (*.xml)");
    if (!chosen) return;
    std::error_code ec;
    // equivalent with an error code does not throw; an error, such as a project file that does not
    // exist yet, counts as a different file.
    const bool same = fs::equivalent(*chosen, *file, ec) && !ec;
    // The replace question is asked only when the project file exists and a different file was
    // chosen.
    if (!same && fs::exists(*file, ec) && !ask_yes_no(this, session_.texts()[799])) return;
    const auto imported = mbus::import_network(*chosen, *file);
    if (!imported) {
        show_error(this, imported.failure().message);
        return;
    }
    // Importing the project's own file is reported and leaves the window as it is.
    if (*imported == mbus::ImportOutcome::same_file) {
        show_information(this, mbus::kImportSameFileText);
        return;
    }
    record_saved(this, session_, "Import Network");
    // The imported file is read in as on opening; its problems are shown at once, since the window
    // is already up.
    load();
    if (!load_problems_.empty()) {
        show_error(this, load_problems_);
        load_problems_.clear();
    }
}

void TFMeter_Bus::Btn_ExportClick() {
    // No name is proposed; address_map_file_name derives the written file from the chosen path.
    const SaveFileRequest request{session_.configuration_path(), "", "comma-separated value (*.csv)", "csv"};
    const auto chosen = save_dialog_(this, request);
    if (!chosen) return;
    const fs::path target = mbus::address_map_file_name(*chosen);
    // map_ is the one computed by the last rebuild, which followed every edit made in this window,
    // so it matches the network being exported.
    if (const Status written = mbus::export_address_map(editor_.network(), map_, target); !written)
        return show_error(this, written.message());
    show_file_written(this, target);
}

}  // namespace braidor::ui
