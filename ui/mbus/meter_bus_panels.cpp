// The two pages of TFMeter_Bus: building them, which variable rows the list
// mode and the variant show, and the fields between the controls and core.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <utility>

#include "app/window_look.h"
#include "mbus/meter_bus_controls.h"
#include "mbus/meter_bus_window.h"
#include "mbus/network_lists.h"

namespace braidor::ui {

using namespace meter_bus;
using mbus::AddressKind;

// Places the Nodes page controls at fixed positions; the defaults are primary addressing with both
// IDs at 1, which node_fields_to_panel replaces when a node is shown.
void TFMeter_Bus::build_node_page(QWidget* page) {
    CB_Enable_Node_ = check_box(page, "CB_Enable_Node", kLabelLeft, 12);
    L_Node_Desc_ = add_label(page, "L_Node_Desc", kLabelLeft, 46);
    E_Node_Desc_ = line_edit(page, "E_Node_Desc", kFieldLeft, 42);
    RB_Primary_ = new QRadioButton(page);
    RB_Primary_->setObjectName("RB_Primary");
    RB_Primary_->setGeometry(kLabelLeft, 76, 170, 22);
    E_ID_Primary_ = line_edit(page, "E_ID_Primary", kFieldLeft, 76, 140);
    RB_Secondary_ = new QRadioButton(page);
    RB_Secondary_->setObjectName("RB_Secondary");
    RB_Secondary_->setGeometry(kLabelLeft, 106, 170, 22);
    E_ID_Secondary_ = line_edit(page, "E_ID_Secondary", kFieldLeft, 106, 140);
    RB_Primary_->setChecked(true);
    E_ID_Primary_->setText("1");
    E_ID_Secondary_->setText("1");
    CB_Node_State_ = check_box(page, "CB_Node_State", kLabelLeft, 144);
    CB_Ident_Num_ = check_box(page, "CB_Ident_Num", kLabelLeft, 172);
    CB_BCDtoINT_IN_ = check_box(page, "CB_BCDtoINT_IN", kLabelLeft, 200, 400);
    L_Swap_IN_ = add_label(page, "L_Swap_IN", kLabelLeft, 232);
    CB_Swap_IN_ = combo(page, "CB_Swap_IN", kFieldLeft, 228, mbus::ident_swap_names(), 140);
    CB_Send_SND_NKE_ = check_box(page, "CB_Send_SND_NKE", kLabelLeft, 264);
    CB_Reset_App_ = check_box(page, "CB_Reset_App", kLabelLeft, 292);
    L_Var_List_ = add_label(page, "L_Var_List", kLabelLeft, 330);
    CB_Var_List_ = combo(page, "CB_Var_List", kFieldLeft, 326, mbus::variable_list_names(), 140);
    L_Cut_After_ = add_label(page, "L_Cut_After", kLabelLeft, 364);
    CB_Cut_After_ = new QComboBox(page);
    CB_Cut_After_->setObjectName("CB_Cut_After");
    CB_Cut_After_->setGeometry(kFieldLeft, 360, 70, 22);
    // Item i stands for i+1 frames: node_fields_from_panel adds 1 to the index and
    // node_fields_to_panel subtracts it, so index 0 is one frame and index 249 is 250.
    for (int frames = 1; frames <= 250; ++frames) CB_Cut_After_->addItem(QString::number(frames));
    L_Frames_ = add_label(page, "L_Frames", kFieldLeft + 78, 364);
    // Each caption gets its field as buddy, so the caption's mnemonic moves focus to the field.
    for (const auto& [label, field] : {std::pair<QLabel*, QWidget*>{L_Node_Desc_, E_Node_Desc_}, {L_Swap_IN_, CB_Swap_IN_},
                                       {L_Var_List_, CB_Var_List_}, {L_Cut_After_, CB_Cut_After_}})
        label->setBuddy(field);
    Btn_Node_ = button(page, "Btn_Node", 290, 410, 160);
    connect(Btn_Node_, &QPushButton::clicked, this, &TFMeter_Bus::Btn_NodeClick);
    // Switching between the list modes reshows and repacks the Variables page rows.
    connect(CB_Var_List_, &QComboBox::currentIndexChanged, this, [this] { update_variable_rows(); });
}

void TFMeter_Bus::build_variable_page(QWidget* page) {
    // Enable keeps a fixed top of 8, above the stacked rows, which start at 36.
    CB_Enable_Var_ = check_box(page, "CB_Enable_Var", kLabelLeft, 8);
    // Rows are placed one under the other by update_variable_rows, which
    // closes the gaps of the rows that the list mode hides.
    const auto row = [&](QLabel*& label, const char* label_name, QWidget* field) {
        // Each pair is appended to variable_rows_ in call order, and that order becomes the
        // top-to-bottom order on the page.
        label = add_label(page, label_name, kLabelLeft, 0);
        label->setBuddy(field);
        variable_rows_.push_back({label, field});
        return field;
    };
    // The field is made as the argument and its pointer stored in the member before row makes it
    // the caption's buddy.
    row(L_Var_Desc_, "L_Var_Desc", E_Var_Desc_ = line_edit(page, "E_Var_Desc", kFieldLeft, 0));
    row(L_Type_, "L_Type", CB_Type_ = combo(page, "CB_Type", kFieldLeft, 0, mbus::type_names()));
    row(L_VIF_ASCII_, "L_VIF_ASCII", E_VIF_ASCII_ = line_edit(page, "E_VIF_ASCII", kFieldLeft, 0));
    row(L_Fun_Field_, "L_Fun_Field",
        CB_Fun_Field_ = combo(page, "CB_Fun_Field", kFieldLeft, 0, mbus::function_field_names()));
    row(L_Dim_, "L_Dim", CB_Dim_ = combo(page, "CB_Dim", kFieldLeft, 0, mbus::dimension_names(), 140));
    row(L_Length_, "L_Length", E_Length_ = line_edit(page, "E_Length", kFieldLeft, 0, 80));
    row(L_Unit_, "L_Unit", CB_Unit_ = combo(page, "CB_Unit", kFieldLeft, 0, mbus::unit_names(), 80));
    row(L_StoNumber_, "L_StoNumber", E_StoNumber_ = line_edit(page, "E_StoNumber", kFieldLeft, 0, 140));
    row(L_Tariff_, "L_Tariff", E_Tariff_ = line_edit(page, "E_Tariff", kFieldLeft, 0, 140));
    row(L_VIFE_, "L_VIFE", CB_VIFE_ = combo(page, "CB_VIFE", kFieldLeft, 0, mbus::vife_names()));
    row(L_Position_, "L_Position", E_Position_ = line_edit(page, "E_Position", kFieldLeft, 0, 80));
    row(L_Post_Operation_, "L_Post_Operation",
        CB_Post_Operation_ = combo(page, "CB_Post_Operation", kFieldLeft, 0, mbus::post_operation_names(), 140));
    // Made in the order update_variable_rows lays them out, which Tab follows.
    CB_Scale_ = check_box(page, "CB_Scale", kLabelLeft, 0, 140);
    // The x positions given here are replaced: update_variable_rows moves each option box to x 10,
    // 160 or 310.
    CB_BCDtoINT_ = check_box(page, "CB_BCDtoINT", 160, 0, 150);
    CB_SWAP_ = check_box(page, "CB_SWAP", 320, 0, 130);
    CB_ForceInteger32_ = check_box(page, "CB_ForceInteger32", kLabelLeft, 0, 150);
    CB_Conv_Float_ = check_box(page, "CB_Conv_Float", 160, 0, 200);
    CB_TP_Mod_Regs_ = check_box(page, "CB_TP_Mod_Regs", kLabelLeft, 0, 300);
    // The button keeps a fixed top of 420, however many rows are shown.
    Btn_Variable_ = button(page, "Btn_Variable", 290, 420, 160);
    connect(Btn_Variable_, &QPushButton::clicked, this, &TFMeter_Bus::Btn_VariableClick);
    // A type or dimension change re-runs the layout, which also enables or disables the VIF ASCII
    // and Length edits.
    connect(CB_Type_, &QComboBox::currentIndexChanged, this, [this] { update_variable_rows(); });
    connect(CB_Dim_, &QComboBox::currentIndexChanged, this, [this] { update_variable_rows(); });
}

void TFMeter_Bus::update_variable_rows() {
    // Any index other than 1, including -1 with nothing selected, lays the page out by type; index
    // 1 shows Position instead of the type-specific rows.
    const bool by_type = CB_Var_List_->currentIndex() != 1;
    const bool code21 = session_.product_code() == kSnmpAgent;
    // The SNMP map type: product code 10 counts as variable.
    const bool map_variable = !code21 || limits_.map.variable_snmp_map;
    const auto show = [](std::initializer_list<QWidget*> widgets, bool visible) {
        for (QWidget* w : widgets) w->setVisible(visible);
    };
    show({L_Type_, CB_Type_, L_VIF_ASCII_, E_VIF_ASCII_, L_Fun_Field_, CB_Fun_Field_, L_Unit_, CB_Unit_,
          L_StoNumber_, E_StoNumber_, L_Tariff_, E_Tariff_, L_VIFE_, CB_VIFE_},
         by_type);
    show({L_Position_, E_Position_}, !by_type);
    // Scale shows in type mode only away from code 21; in position mode it shows whenever
    // map_variable holds, which for any other code is always.
    show({CB_Scale_}, by_type ? !code21 : map_variable);
    show({CB_BCDtoINT_, CB_SWAP_, CB_TP_Mod_Regs_, CB_ForceInteger32_}, map_variable);
    // Convert in Float needs all three: type mode, code 21 and a variable SNMP map; with any other
    // product code it stays hidden.
    show({CB_Conv_Float_}, by_type && code21 && limits_.map.variable_snmp_map);
    int top = 36;
    for (const VariableRow& r : variable_rows_) {
        // isHidden reads the flags just set even while the page is not on screen, where isVisible
        // would be false for every row.
        if (r.field->isHidden()) continue;
        r.label->move(kLabelLeft, top + 4);
        r.field->move(kFieldLeft, top);
        // Rows are 27 pixels apart. In type mode, with its eleven rows shown, the loop ends at 36
        // + 11 × 27 = 333 and the option lines start at 339. In position mode it is five rows:
        // 171, then 177.
        top += 27;
    }
    top += 6;
    // The option boxes, three to a line, in the order of the lists.
    int column = 0;
    for (QCheckBox* box : {CB_Scale_, CB_BCDtoINT_, CB_SWAP_, CB_ForceInteger32_, CB_Conv_Float_, CB_TP_Mod_Regs_}) {
        if (box->isHidden()) continue;
        // CB_TP_Mod_Regs_ counts as three columns, so it never shares a line. With all six shown,
        // Scale, BCDtoINT and SWAP fill one line, and ForceInteger32 wraps 26 pixels down to
        // column 0. Conv_Float takes column 1, and 2 + 3 > 3 sends TP_Mod_Regs to a third line.
        const int width = box == CB_TP_Mod_Regs_ ? 3 : 1;
        if (column + width > 3) {
            column = 0;
            top += 26;
        }
        // Columns are 150 pixels apart, giving x 10, 160 or 310.
        box->move(kLabelLeft + column * 150, top);
        column += width;
    }
    // These two edits stay in the layout but take input only for kTypeVifAscii and
    // kDimVariableLength respectively.
    E_VIF_ASCII_->setEnabled(CB_Type_->currentIndex() == mbus::kTypeVifAscii);
    E_Length_->setEnabled(CB_Dim_->currentIndex() == mbus::kDimVariableLength);
}

mbus::NodeFields TFMeter_Bus::node_fields_from_panel() const {
    mbus::NodeFields f;
    f.enable = CB_Enable_Node_->isChecked();
    f.description = to_utf8(E_Node_Desc_->text());
    f.id_primary = to_utf8(E_ID_Primary_->text());
    f.id_secondary = to_utf8(E_ID_Secondary_->text());
    f.id_type = RB_Secondary_->isChecked() ? AddressKind::secondary : AddressKind::primary;
    f.send_snd_nke = CB_Send_SND_NKE_->isChecked();
    f.reset_app = CB_Reset_App_->isChecked();
    f.node_state = CB_Node_State_->isChecked();
    f.ident_num = CB_Ident_Num_->isChecked();
    f.bcd_to_int_in = CB_BCDtoINT_IN_->isChecked();
    // max(0, …) turns a list with nothing selected (-1) into its first entry.
    f.swap_in = std::max(0, CB_Swap_IN_->currentIndex());
    f.var_list_type = std::max(0, CB_Var_List_->currentIndex());
    // Index -1 would give 0 frames; any selection gives 1 to 250.
    f.cut_after_frames = CB_Cut_After_->currentIndex() + 1;
    return f;
}

// select_index leaves a list with nothing selected when the stored value is outside it, e.g. a
// cut_after_frames of 0 or 300.
void TFMeter_Bus::node_fields_to_panel(const mbus::NodeFields& f) {
    CB_Enable_Node_->setChecked(f.enable);
    E_Node_Desc_->setText(qs(f.description));
    E_ID_Primary_->setText(qs(f.id_primary));
    E_ID_Secondary_->setText(qs(f.id_secondary));
    (f.id_type == AddressKind::secondary ? RB_Secondary_ : RB_Primary_)->setChecked(true);
    CB_Send_SND_NKE_->setChecked(f.send_snd_nke);
    CB_Reset_App_->setChecked(f.reset_app);
    CB_Node_State_->setChecked(f.node_state);
    CB_Ident_Num_->setChecked(f.ident_num);
    CB_BCDtoINT_IN_->setChecked(f.bcd_to_int_in);
    select_index(CB_Swap_IN_, f.swap_in);
    select_index(CB_Var_List_, f.var_list_type);
    select_index(CB_Cut_After_, f.cut_after_frames - 1);
}

mbus::VariableFields TFMeter_Bus::variable_fields_from_panel() const {
    mbus::VariableFields f;
    f.enable = CB_Enable_Var_->isChecked();
    f.desc = to_utf8(E_Var_Desc_->text());
    // Type and VIFE are read unclamped so that -1, a value the list could not show, can be told
    // apart below.
    f.type = CB_Type_->currentIndex();
    f.fun_field = std::max(0, CB_Fun_Field_->currentIndex());
    f.dim = std::max(0, CB_Dim_->currentIndex());
    f.unit = std::max(0, CB_Unit_->currentIndex());
    f.scale = CB_Scale_->isChecked();
    f.sto_number = to_utf8(E_StoNumber_->text());
    f.tariff = to_utf8(E_Tariff_->text());
    f.vife = CB_VIFE_->currentIndex();
    f.bcd_to_int = CB_BCDtoINT_->isChecked();
    f.swap = CB_SWAP_->isChecked();
    f.vif_ascii = to_utf8(E_VIF_ASCII_->text());
    f.length = to_utf8(E_Length_->text());
    f.tp_mod_regs = CB_TP_Mod_Regs_->isChecked();
    f.force_integer32 = CB_ForceInteger32_->isChecked();
    f.position = to_utf8(E_Position_->text());
    f.post_operation = std::max(0, CB_Post_Operation_->currentIndex());
    f.conv_float = CB_Conv_Float_->isChecked();
    // A value that the lists do not hold stays as it was read.
    if (const mbus::MeterVariable* v = editor_.current_variable()) {
        if (f.type < 0) f.type = v->type;
        if (f.vife < 0) f.vife = v->vife;
    }
    // With no current variable, a type of -1 stays -1 while a VIFE of -1 becomes 0.
    f.type = std::max(f.type, -1);
    f.vife = std::max(f.vife, 0);
    return f;
}

// Selecting in CB_Type_ and CB_Dim_ emits their index signals when the index changes, which
// re-runs update_variable_rows.
void TFMeter_Bus::variable_fields_to_panel(const mbus::VariableFields& f) {
    CB_Enable_Var_->setChecked(f.enable);
    E_Var_Desc_->setText(qs(f.desc));
    select_index(CB_Type_, f.type);
    select_index(CB_Fun_Field_, f.fun_field);
    select_index(CB_Dim_, f.dim);
    select_index(CB_Unit_, f.unit);
    CB_Scale_->setChecked(f.scale);
    E_StoNumber_->setText(qs(f.sto_number));
    E_Tariff_->setText(qs(f.tariff));
    select_index(CB_VIFE_, f.vife);
    CB_BCDtoINT_->setChecked(f.bcd_to_int);
    CB_SWAP_->setChecked(f.swap);
    E_VIF_ASCII_->setText(qs(f.vif_ascii));
    E_Length_->setText(qs(f.length));
    CB_TP_Mod_Regs_->setChecked(f.tp_mod_regs);
    CB_ForceInteger32_->setChecked(f.force_integer32);
    E_Position_->setText(qs(f.position));
    select_index(CB_Post_Operation_, f.post_operation);
    CB_Conv_Float_->setChecked(f.conv_float);
}

}  // namespace braidor::ui
