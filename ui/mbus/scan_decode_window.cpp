/*
 * Runs an M-Bus scan through a converter and turns its result into the network file. The user sets
 * the range, converter address, line and options; Start packs them into ScanSettings for the
 * ScanDriver, whose thread only appends reports to a queue under reports_mutex_. A 100 ms timer on
 * the GUI thread drains that queue into the device list and, once no scan is running, copies the
 * found meters into a checkable tree. Save writes the ticked meters and records, then brings
 * Number Byte Out into line. The look (idle, scanning, finished) decides which buttons and panels
 * show, and hiding the window aborts and pauses the driver.
 */
#include "mbus/scan_decode_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>
#include <utility>
#include <pugixml.hpp>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/window_look.h"
#include "app/window_size.h"
#include "common/xml_file.h"
#include "mbus/network_budget.h"
#include "mbus/network_file.h"
#include "mbus/scan_texts.h"

namespace braidor::ui {
namespace {

// Also the size open_resizable is given for this window.
constexpr int kWidth = 700;
constexpr int kHeight = 640;
constexpr const char* kBaudrates[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
// Index 3 is "2400", the same rate Start falls back to when the text does not parse.
constexpr int kDefaultBaudIndex = 3;
constexpr const char* kParities[] = {"NONE", "EVEN", "ODD"};
// Replaced on every show when the parameter file holds all four parts.
constexpr const char* kDefaultIp[] = {"192", "168", "2", "205"};
// Labels of the controls that the text table has no entry for.
constexpr const char* kFromText = "From";
// These stay English in every language; Set_Lang sets them from these constants.
constexpr const char* kToText = "To";
constexpr const char* kTimeoutPercentText = "Time-out %";
constexpr const char* kTimeoutAddText = "Time-out + ms";

// Draws a device-list line: one holding "[NOT FOUND]" in red, split at the
// "[" into a 70-pixel column and the rest; every other line in blue.
class DeviceLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Example: a line with the mark whose first "[" is at index 3 draws its trimmed first three
    // characters at the left and the text from the "[" on at 70 pixels, both in red. Both
    // conditions must hold: the mark and a "[" somewhere in the line. Blue lines have tabs turned
    // into spaces. The rectangle is inset 4 pixels on each side.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        // The pen change is undone by restore, so it does not carry over to the next item drawn
        // with this painter.
        painter->save();
        const QRect r = option.rect.adjusted(4, 0, -4, 0);
        const int bracket = text.indexOf('[');
        if (text.contains(QLatin1String(mbus::kNotFoundMark)) && bracket >= 0) {
            painter->setPen(Qt::red);
            painter->drawText(r.adjusted(0, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text.left(bracket).trimmed());
            painter->drawText(r.adjusted(70, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text.mid(bracket));
        } else {
            painter->setPen(Qt::blue);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QString(text).replace('\t', ' '));
        }
        painter->restore();
    }
};

// A named label without text; Set_Lang fills it.
QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QLabel* bold_label(QWidget* parent, const char* name) {
    QLabel* l = label(parent, name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Sets the object name and returns the same pointer, so creating and naming fit in one expression.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

// The pacing goes straight to the driver. Every control is created here without text, Set_Lang
// fills the texts, and the window starts in the idle look.
TFScanDecode::TFScanDecode(app::Session& session, QWidget* parent, mbus::ScanPacing pacing)
    : QDialog(parent), session_(session), driver_(std::make_unique<mbus::ScanDriver>(pacing)) {
    setObjectName("TFScanDecode");
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code);
    L_Title_ = add_heading(this, 16, 50);

    auto* outer = new QVBoxLayout(this);
    // The top margin of 80 leaves room for the software code label and the heading, which are
    // placed at absolute positions above the layout.
    outer->setContentsMargins(16, 80, 16, 12);

    Panel_Settings_ = named(new QWidget(this), "Panel_Settings");
    auto* grid = new QGridLayout(Panel_Settings_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // Scan kind and range.
    L_Scan_By_ = label(Panel_Settings_, "L_Scan_By");
    CB_Scan_By_ = named(new QComboBox(Panel_Settings_), "CB_Scan_By");
    L_From_ = label(Panel_Settings_, "L_From");
    E_From_ = named(new QSpinBox(Panel_Settings_), "E_From");
    // From defaults to 0 and To to the last primary address, so a fresh scan covers the whole
    // primary range.
    E_From_->setRange(0, mbus::kLastPrimaryAddress);
    L_To_ = label(Panel_Settings_, "L_To");
    E_To_ = named(new QSpinBox(Panel_Settings_), "E_To");
    E_To_->setRange(0, mbus::kLastPrimaryAddress);
    E_To_->setValue(mbus::kLastPrimaryAddress);
    auto* range = new QHBoxLayout;
    range->addWidget(CB_Scan_By_);
    range->addSpacing(12);
    range->addWidget(L_From_);
    range->addSpacing(kLabelGap);
    range->addWidget(E_From_);
    range->addSpacing(12);
    range->addWidget(L_To_);
    range->addSpacing(kLabelGap);
    range->addWidget(E_To_);
    range->addStretch();
    grid->addWidget(L_Scan_By_, 0, 0);
    grid->addLayout(range, 0, 1, 1, 3);
    // From and To only apply to a primary scan (index 0); choosing the secondary scan disables
    // them.
    connect(CB_Scan_By_, &QComboBox::currentIndexChanged, this, [this](int index) {
        E_From_->setEnabled(index == 0);
        E_To_->setEnabled(index == 0);
    });

    // Converter.
    L_Hardware_ = label(Panel_Settings_, "L_Hardware");
    CB_Hardware_ = named(new QComboBox(Panel_Settings_), "CB_Hardware");
    // Kept disabled; Set_Lang gives it its single entry.
    CB_Hardware_->setEnabled(false);
    grid->addWidget(L_Hardware_, 1, 0);
    grid->addWidget(CB_Hardware_, 1, 1);
    L_IP_Address_ = label(Panel_Settings_, "L_IP_Address");
    auto* ip = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        E_IP_[i] = new QLineEdit(Panel_Settings_);
        E_IP_[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP_[i]->setFixedWidth(40);
        E_IP_[i]->setMaxLength(3);
        E_IP_[i]->setAlignment(Qt::AlignCenter);
        E_IP_[i]->setText(kDefaultIp[i]);
        // Lets a typed "." jump to the next octet (see eventFilter).
        E_IP_[i]->installEventFilter(this);
        ip->addWidget(E_IP_[i]);
        if (i < 3) ip->addWidget(new QLabel(".", Panel_Settings_));
    }
    L_Port_ = label(Panel_Settings_, "L_Port");
    E_Port_ = named(new QLineEdit(Panel_Settings_), "E_Port");
    E_Port_->setFixedWidth(60);
    E_Port_->setText(QString::number(mbus::kConverterPort));
    ip->addSpacing(12);
    ip->addWidget(L_Port_);
    ip->addSpacing(kLabelGap);
    ip->addWidget(E_Port_);
    ip->addStretch();
    grid->addWidget(L_IP_Address_, 2, 0);
    grid->addLayout(ip, 2, 1, 1, 3);

    // M-Bus line.
    L_Comm_ = bold_label(Panel_Settings_, "L_Comm");
    grid->addWidget(L_Comm_, 3, 0, 1, 4);
    L_Baudrate_ = label(Panel_Settings_, "L_Baudrate");
    CB_Baudrate_ = named(new QComboBox(Panel_Settings_), "CB_Baudrate");
    for (const char* b : kBaudrates) CB_Baudrate_->addItem(b);
    CB_Baudrate_->setCurrentIndex(kDefaultBaudIndex);
    L_Parity_ = label(Panel_Settings_, "L_Parity");
    CB_Parity_ = named(new QComboBox(Panel_Settings_), "CB_Parity");
    for (const char* p : kParities) CB_Parity_->addItem(p);
    // Index 1 is "EVEN". Start casts the index straight to mbus::Parity, so kParities must stay in
    // that enum's order.
    CB_Parity_->setCurrentIndex(1);
    grid->addWidget(L_Baudrate_, 4, 0);
    grid->addWidget(CB_Baudrate_, 4, 1);
    grid->addWidget(L_Parity_, 4, 2);
    grid->addWidget(CB_Parity_, 4, 3);

    // Scan options.
    L_Options_ = bold_label(Panel_Settings_, "L_Options");
    grid->addWidget(L_Options_, 5, 0, 1, 4);
    CB_App_Reset_ = named(new QCheckBox(Panel_Settings_), "CB_App_Reset");
    E_App_Reset_Byte_ = named(new QLineEdit(Panel_Settings_), "E_App_Reset_Byte");
    E_App_Reset_Byte_->setFixedWidth(50);
    // Read only when the App Reset box is ticked at Start, through reset_byte_from_text.
    E_App_Reset_Byte_->setMaxLength(4);
    auto* reset = new QHBoxLayout;
    reset->addWidget(CB_App_Reset_);
    reset->addWidget(E_App_Reset_Byte_);
    reset->addStretch();
    grid->addLayout(reset, 6, 0, 1, 2);
    CB_SND_NKE_ = named(new QCheckBox(Panel_Settings_), "CB_SND_NKE");
    grid->addWidget(CB_SND_NKE_, 6, 2, 1, 2);
    L_Cut_After_ = label(Panel_Settings_, "L_Cut_After");
    E_Cut_After_ = named(new QLineEdit(Panel_Settings_), "E_Cut_After");
    E_Cut_After_->setFixedWidth(50);
    // Parsed by cut_after_from_text when a scan starts.
    E_Cut_After_->setText("3");
    grid->addWidget(L_Cut_After_, 7, 0);
    grid->addWidget(E_Cut_After_, 7, 1);
    CB_Fix_C_Field_ = named(new QCheckBox(Panel_Settings_), "CB_Fix_C_Field");
    CB_Fix_C_Value_ = named(new QComboBox(Panel_Settings_), "CB_Fix_C_Value");
    // The chosen index goes into s.c_field together with the tick.
    CB_Fix_C_Value_->addItems({"0x5X", "0x7X"});
    auto* fix = new QHBoxLayout;
    fix->addWidget(CB_Fix_C_Field_);
    fix->addWidget(CB_Fix_C_Value_);
    fix->addStretch();
    grid->addLayout(fix, 7, 2, 1, 2);
    CB_BCD_ = named(new QCheckBox(Panel_Settings_), "CB_BCD");
    grid->addWidget(CB_BCD_, 8, 0, 1, 2);
    CB_Remote_ = named(new QCheckBox(Panel_Settings_), "CB_Remote");
    grid->addWidget(CB_Remote_, 8, 2, 1, 2);
    L_Timeout_Percent_ = label(Panel_Settings_, "L_Timeout_Percent");
    E_Timeout_Percent_ = named(new QSpinBox(Panel_Settings_), "E_Timeout_Percent");
    // Percent runs 100 to 1000 in steps of 50; the added time runs 0 to 60000 ms in steps of 100.
    // Both go into s.stretch with the Remote tick.
    E_Timeout_Percent_->setRange(100, 1000);
    E_Timeout_Percent_->setSingleStep(50);
    E_Timeout_Percent_->setValue(100);
    L_Timeout_Add_ = label(Panel_Settings_, "L_Timeout_Add");
    E_Timeout_Add_ = named(new QSpinBox(Panel_Settings_), "E_Timeout_Add");
    E_Timeout_Add_->setRange(0, 60000);
    E_Timeout_Add_->setSingleStep(100);
    grid->addWidget(L_Timeout_Percent_, 9, 0);
    grid->addWidget(E_Timeout_Percent_, 9, 1);
    grid->addWidget(L_Timeout_Add_, 9, 2);
    grid->addWidget(E_Timeout_Add_, 9, 3);
    // Alt and a label's mnemonic go to its field.
    const std::pair<QLabel*, QWidget*> fields[] = {
        {L_Scan_By_, CB_Scan_By_}, {L_From_, E_From_},         {L_To_, E_To_},
        {L_Hardware_, CB_Hardware_}, {L_IP_Address_, E_IP_[0]}, {L_Port_, E_Port_},
        {L_Baudrate_, CB_Baudrate_}, {L_Parity_, CB_Parity_},  {L_Cut_After_, E_Cut_After_},
        {L_Timeout_Percent_, E_Timeout_Percent_}, {L_Timeout_Add_, E_Timeout_Add_}};
    // The IP label's mnemonic goes to the first octet.
    for (const auto& [label, field] : fields) label->setBuddy(field);
    for (QWidget* w : std::initializer_list<QWidget*>{CB_Hardware_, CB_Baudrate_, CB_Parity_, E_Timeout_Percent_, E_Timeout_Add_})
        w->setFixedWidth(90);
    grid->setColumnMinimumWidth(1, 150);
    // The empty fifth column takes the spare width, so columns 0 to 3 keep their sizes.
    grid->setColumnStretch(4, 1);
    outer->addWidget(Panel_Settings_);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    Btn_Start_Scan_ = named(new QPushButton(this), "Btn_Start_Scan");
    Btn_Stop_Scan_ = named(new QPushButton(this), "Btn_Stop_Scan");
    Btn_Abort_Scan_ = named(new QPushButton(this), "Btn_Abort_Scan");
    Btn_New_Scan_ = named(new QPushButton(this), "Btn_New_Scan");
    Btn_Save_ = named(new QPushButton(this), "Btn_Save");
    // All five buttons share one row; set_look shows only those of the current look.
    for (QPushButton* b : {Btn_Start_Scan_, Btn_Stop_Scan_, Btn_Abort_Scan_, Btn_New_Scan_, Btn_Save_}) {
        b->setMinimumSize(100, 28);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addSpacing(6);
    outer->addLayout(buttons);

    // Result area: the device list while scanning, the tree afterwards.
    Panel_Result_ = named(new QWidget(this), "Panel_Result");
    auto* result = new QVBoxLayout(Panel_Result_);
    result->setContentsMargins(0, 6, 0, 0);
    L_Result_ = bold_label(Panel_Result_, "L_Result");
    L_Activity_ = label(Panel_Result_, "L_Activity");
    LB_Device_ = named(new QListWidget(Panel_Result_), "LB_Device");
    LB_Device_->setItemDelegate(new DeviceLineDelegate(LB_Device_));
    TV_Slaves_ = named(new QTreeWidget(Panel_Result_), "TV_Slaves");
    TV_Slaves_->setHeaderHidden(true);
    TV_Slaves_->setColumnCount(1);
    // Long meter lines scroll sideways instead of being cut.
    TV_Slaves_->header()->setStretchLastSection(false);
    TV_Slaves_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    result->addWidget(L_Result_);
    result->addWidget(L_Activity_);
    result->addWidget(LB_Device_, 1);
    result->addWidget(TV_Slaves_, 1);
    outer->addWidget(Panel_Result_, 1);
    outer->addStretch(0);

    // Only this timer moves data from the scan thread into the widgets.
    Timer_Scan_ = new QTimer(this);
    Timer_Scan_->setObjectName("Timer_Scan");
    Timer_Scan_->setInterval(100);
    connect(Timer_Scan_, &QTimer::timeout, this, &TFScanDecode::Timer_ScanTimer);
    connect(Btn_Start_Scan_, &QPushButton::clicked, this, &TFScanDecode::Btn_Start_ScanClick);
    connect(Btn_Stop_Scan_, &QPushButton::clicked, this, &TFScanDecode::Btn_Stop_ScanClick);
    connect(Btn_Abort_Scan_, &QPushButton::clicked, this, &TFScanDecode::Btn_Abort_ScanClick);
    connect(Btn_New_Scan_, &QPushButton::clicked, this, &TFScanDecode::Btn_New_ScanClick);
    connect(Btn_Save_, &QPushButton::clicked, this, &TFScanDecode::Btn_SaveClick);
    // itemChanged also fires on tick changes, which tree_item_changed hands on to the records.
    connect(TV_Slaves_, &QTreeWidget::itemChanged, this, &TFScanDecode::tree_item_changed);
    Set_Lang();
    // Idle: the settings are editable and the result panel is hidden.
    set_look(Look::idle);
}

TFScanDecode::~TFScanDecode() {
    // Leaving analyzer mode needs the end of the scan; give it a few seconds.
    if (driver_->in_scan()) {
        driver_->abort();
        driver_->wait_until_idle(std::chrono::seconds(5));
    }
    // The scan thread calls back into this window: it ends before the members go.
    driver_.reset();
}

void TFScanDecode::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(app::caption_text(t[1200])));
    set_label_text(L_Title_, t[1202]);
    set_label_text(L_Scan_By_, t[1203]);
    // clear() drops the selection, so the index is kept and put back; on the first call the combo
    // is empty, the index is -1 and it becomes 0.
    const int scan_by = CB_Scan_By_->currentIndex();
    CB_Scan_By_->clear();
    CB_Scan_By_->addItems({qs(t[1204]), qs(t[1205])});
    CB_Scan_By_->setCurrentIndex(scan_by < 0 ? 0 : scan_by);
    L_From_->setText(kFromText);
    L_To_->setText(kToText);
    set_label_text(L_Hardware_, t[1206]);
    CB_Hardware_->clear();
    CB_Hardware_->addItem(qs(t[1207]));
    set_label_text(L_IP_Address_, t[1209]);
    set_label_text(L_Port_, t[1236]);
    set_label_text(L_Comm_, t[1211]);
    set_label_text(L_Baudrate_, t[1212]);
    set_label_text(L_Parity_, t[1213]);
    set_label_text(L_Options_, t[1214]);
    CB_App_Reset_->setText(qs(app::caption_text(t[1215])));
    CB_SND_NKE_->setText(qs(app::caption_text(t[1216])));
    set_label_text(L_Cut_After_, t[1217]);
    CB_Fix_C_Field_->setText(qs(app::caption_text(t[1240])));
    CB_BCD_->setText(qs(app::caption_text(t[1241])));
    CB_Remote_->setText(qs(app::caption_text(t[1242])));
    L_Timeout_Percent_->setText(kTimeoutPercentText);
    L_Timeout_Add_->setText(kTimeoutAddText);
    Btn_Start_Scan_->setText(button_caption(t[1221]));
    Btn_Stop_Scan_->setText(button_caption(t[1222]));
    Btn_Abort_Scan_->setText(button_caption(t[1223]));
    Btn_New_Scan_->setText(button_caption(t[1224]));
    Btn_Save_->setText(button_caption(t[1225]));
    assign_mnemonics(this);
}

void TFScanDecode::showEvent(QShowEvent* event) {
    // The stored size is applied before the base show, and FormShow runs after it.
    open_resizable(this, session_, "TFScanDecode", {kWidth, kHeight});
    QDialog::showEvent(event);
    FormShow();
}

void TFScanDecode::hideEvent(QHideEvent* event) {
    // Closing aborts a running scan; the scan thread still leaves analyzer
    // mode before it pauses.
    if (driver_->in_scan()) driver_->abort();
    driver_->pause();
    // While hidden nothing drains the queue; whatever is left there is cleared by the next Start.
    Timer_Scan_->stop();
    // Back to idle so the settings can be used on the next show.
    if (look_ == Look::scanning) set_look(Look::idle);
    QDialog::hideEvent(event);
}

void TFScanDecode::FormShow() {
    Set_Lang();
    // Counterpart of the pause in hideEvent.
    driver_->resume();
    // The converter's address from the parameter file, when it holds one.
    pugi::xml_document doc;
    // PROFINET_IP1 to PROFINET_IP4 are read from the root. Only when all four are non-empty do
    // they replace the fields, overwriting what was typed before; otherwise the fields keep their
    // text.
    if (session_.has_configuration() && load_xml_file(session_.files().parameter_file(), doc).state == XmlLoadState::ok) {
        const pugi::xml_node root = document_root(doc);
        std::array<std::string, 4> parts;
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            parts[i] = child_text(root, ("PROFINET_IP" + std::to_string(i + 1)).c_str());
            all = all && !parts[i].empty();
        }
        if (all)
            for (int i = 0; i < 4; ++i) E_IP_[i]->setText(qs(parts[i]));
    }
    // A scanning look with no scan running returns to idle, so Start is offered again.
    if (!driver_->in_scan() && look_ == Look::scanning) set_look(Look::idle);
}

// Example: typing "192." in the first octet moves the focus to the second and selects its text, so
// the next digits replace it. In the fourth octet the dot is swallowed, and every other key goes
// on to the base filter.
bool TFScanDecode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
        for (int i = 0; i < 4; ++i) {
            if (watched != E_IP_[i]) continue;
            if (i < 3) {
                E_IP_[i + 1]->setFocus();
                E_IP_[i + 1]->selectAll();
            }
            return true;  // the dot itself is never typed
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFScanDecode::set_look(Look look) {
    look_ = look;
    Btn_Start_Scan_->setVisible(look == Look::idle);
    Btn_Stop_Scan_->setVisible(look == Look::scanning);
    Btn_Abort_Scan_->setVisible(look == Look::scanning);
    Btn_New_Scan_->setVisible(look == Look::finished);
    Btn_Save_->setVisible(look == Look::finished);
    // Enter starts a scan, or saves the one that has finished.
    Btn_Start_Scan_->setDefault(look == Look::idle);
    Btn_Save_->setDefault(look == Look::finished);
    Panel_Settings_->setEnabled(look == Look::idle);
    Panel_Result_->setVisible(look != Look::idle);
    LB_Device_->setVisible(look == Look::scanning);
    L_Activity_->setVisible(look == Look::scanning);
    TV_Slaves_->setVisible(look == Look::finished);
    const app::UiTextTable& t = session_.texts();
    if (look == Look::scanning) L_Result_->setText(qs(t[1218]));
    // The count comes from slaves_, so a finished look needs slaves_ filled first, e.g. three
    // meters give the 1219 text followed by " 3".
    if (look == Look::finished) L_Result_->setText(qs(t[1219] + " " + std::to_string(slaves_.size())));
}

void TFScanDecode::Btn_Start_ScanClick() {
    const app::UiTextTable& t = session_.texts();
    if (driver_->in_scan()) {
        show_error(this, t[1226]);
        return;
    }
    // -1 means no reset byte. The text is parsed only when the box is ticked, so a bad entry in an
    // unticked box does not block the scan.
    int reset_byte = -1;
    if (CB_App_Reset_->isChecked()) {
        const auto byte = mbus::reset_byte_from_text(t, to_utf8(E_App_Reset_Byte_->text()));
        if (!byte) {
            show_error(this, byte.failure().message);
            return;
        }
        reset_byte = *byte;
    }
    bool port_ok = false;
    const int port = E_Port_->text().trimmed().toInt(&port_ok);
    // Example: "abc", "0" and "70000" are all refused; only 1 to 65535 reaches the narrowing to
    // uint16_t below.
    if (!port_ok || port < 1 || port > 65535) {
        show_error(this, t[1238]);
        return;
    }
    mbus::ScanSettings s;
    // Index 1 is the secondary scan; any other index is primary.
    s.ScanType = CB_Scan_By_->currentIndex() == 1 ? mbus::ScanKind::saSecondaryAddress
                                                  : mbus::ScanKind::saPrimaryAddress;
    std::string ip;
    for (int i = 0; i < 4; ++i) ip += (i ? "." : "") + to_utf8(E_IP_[i]->text().trimmed());
    s.IP_Address = ip;
    s.port = static_cast<std::uint16_t>(port);
    bool baud_ok = false;
    const int baud = CB_Baudrate_->currentText().toInt(&baud_ok);
    s.Baudrate = baud_ok ? baud : 2400;
    s.parity = static_cast<mbus::Parity>(CB_Parity_->currentIndex());
    s.App_Reset = CB_App_Reset_->isChecked();
    s.App_Reset_Byte = reset_byte;
    s.SND_NKE = CB_SND_NKE_->isChecked();
    s.Cut_After = mbus::cut_after_from_text(to_utf8(E_Cut_After_->text()));
    s.c_field = {CB_Fix_C_Field_->isChecked(), CB_Fix_C_Value_->currentIndex()};
    s.stretch = {CB_Remote_->isChecked(), E_Timeout_Percent_->value(), E_Timeout_Add_->value()};
    // The bounds are ordered, so From 10 and To 5 scan addresses 5 to 10.
    s.first_address = std::min(E_From_->value(), E_To_->value());
    s.last_address = std::max(E_From_->value(), E_To_->value());

    // The previous result goes before the new scan; the queue is cleared under the same mutex the
    // callback takes.
    slaves_.clear();
    TV_Slaves_->clear();
    meter_items_.clear();
    record_items_.clear();
    LB_Device_->clear();
    {
        std::lock_guard lock(reports_mutex_);
        reports_.clear();
    }
    // The callback runs on the scan thread and only appends to the queue under the mutex; widgets
    // are touched by the timer alone.
    const Status started = driver_->start(s, [this](const mbus::ScanReport& r) {
        std::lock_guard lock(reports_mutex_);
        reports_.push_back(r);
    });
    if (!started) {
        // A failure with text id 1226 shows that table text; any other shows the status message.
        show_error(this, started.failure().text_id == 1226 ? t[1226] : started.message());
        return;
    }
    // Taken when the scan starts, with the BCD tick that ScanSettings does not hold; Save writes
    // them with the result.
    saved_options_ = {s.ScanType, s.SND_NKE, s.App_Reset, s.Cut_After, CB_BCD_->isChecked()};
    L_Activity_->clear();
    set_look(Look::scanning);
    Timer_Scan_->start();
}

// Stop and Abort only signal the driver; the timer notices when the scan ends and changes the
// look.
void TFScanDecode::Btn_Stop_ScanClick() { driver_->stop(); }

void TFScanDecode::Btn_Abort_ScanClick() { driver_->abort(); }

// Drops the result and returns to idle without touching the driver.
void TFScanDecode::Btn_New_ScanClick() {
    slaves_.clear();
    TV_Slaves_->clear();
    meter_items_.clear();
    record_items_.clear();
    LB_Device_->clear();
    set_look(Look::idle);
}

void TFScanDecode::add_device_line(const std::string& line) {
    // The whole line as a tooltip too, however narrow the window.
    auto* item = new QListWidgetItem(qs(line), LB_Device_);
    item->setToolTip(item->text());
    // Keeps the newest line in view.
    LB_Device_->scrollToBottom();
}

void TFScanDecode::Timer_ScanTimer() {
    std::vector<mbus::ScanReport> reports;
    {
        std::lock_guard lock(reports_mutex_);
        // Swapping keeps the lock short, so the scan thread can go on appending while these
        // reports are handled outside it.
        reports.swap(reports_);
    }
    for (const mbus::ScanReport& r : reports)
        if (auto line = mbus::device_list_line(session_.texts(), r)) add_device_line(*line);
    const bool scanning = driver_->in_scan();
    L_Activity_->setText(qs(mbus::activity_text(driver_->activity())));
    if (scanning) return;
    Timer_Scan_->stop();
    // A result of 2 shows the 1229 error and returns to idle with no tree.
    if (driver_->result() == 2) {
        set_look(Look::idle);
        show_error(this, session_.texts()[1229]);
        return;
    }
    // slaves_ is set before set_look, which shows its size.
    slaves_ = driver_->slaves();
    build_tree();
    set_look(Look::finished);
    // The meters read before are kept; the user is told the search was cut short.
    if (const std::string why = driver_->cut_short(); !why.empty()) {
        const std::string line = "Search ended: " + why;
        L_Activity_->setText(qs(line));
        show_error(this, line);
    }
}

void TFScanDecode::build_tree() {
    // Blocks itemChanged while the ticks are set, so tree_item_changed does not run during the
    // build.
    const QSignalBlocker block(TV_Slaves_);
    TV_Slaves_->clear();
    meter_items_.clear();
    record_items_.clear();
    // meter_items_ and record_items_ follow slaves_ and each meter's List_Var by index, which Save
    // relies on. Detail lines are neither checkable nor tracked.
    for (const mbus::TSlave_MBus& meter : slaves_) {
        auto* item = new QTreeWidgetItem(TV_Slaves_, {qs(mbus::meter_tree_text(meter))});
        item->setToolTip(0, item->text(0));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setIcon(0, style()->standardIcon(QStyle::SP_ComputerIcon));
        meter_items_.push_back(item);
        record_items_.emplace_back();
        for (const mbus::TVariable_MBus& record : meter.List_Var) {
            auto* r = new QTreeWidgetItem(item, {qs(mbus::record_tree_text(record))});
            r->setToolTip(0, r->text(0));
            r->setFlags(r->flags() | Qt::ItemIsUserCheckable);
            r->setCheckState(0, Qt::Checked);
            r->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            record_items_.back().push_back(r);
            for (const std::string& line : mbus::record_detail_lines(record)) new QTreeWidgetItem(r, {qs(line)});
        }
    }
}

void TFScanDecode::tree_item_changed(QTreeWidgetItem* item) {
    // Ticking or unticking a meter carries over to its records.
    if (item->parent() != nullptr) return;
    const QSignalBlocker block(TV_Slaves_);
    for (int i = 0; i < item->childCount(); ++i) item->child(i)->setCheckState(0, item->checkState(0));
}

std::filesystem::path TFScanDecode::network_file() const {
    // The network file of the project's file set; the same name in the project folder otherwise.
    return session_.files().path(app::ProjectFile::MBus).value_or(session_.configuration_path() /
                                                                   mbus::kNetworkFileName);
}

void TFScanDecode::Btn_SaveClick() {
    // With no meters there is nothing to save, and it returns without a message.
    if (slaves_.empty()) return;
    const app::UiTextTable& t = session_.texts();
    const std::filesystem::path file = network_file();
    mbus::ScanSaveMode mode = mbus::ScanSaveMode::replace;
    std::error_code error;
    // exists with an error_code returns false when the check fails, so that case replaces without
    // asking. Yes appends, No replaces, Cancel saves nothing.
    if (std::filesystem::exists(file, error)) {
        switch (ask_yes_no_cancel(this, t[1237])) {
            case YesNoCancel::yes: mode = mbus::ScanSaveMode::append; break;
            case YesNoCancel::no: mode = mbus::ScanSaveMode::replace; break;
            case YesNoCancel::cancel: return;
        }
    }
    std::vector<bool> meter_ticks;
    // The ticks go into a copy's Enable flags; slaves_ stays as scanned, so a later Save starts
    // again from the scan with the ticks shown then.
    std::vector<mbus::TSlave_MBus> meters = slaves_;
    for (std::size_t m = 0; m < meters.size(); ++m) {
        meter_ticks.push_back(meter_items_[m]->checkState(0) == Qt::Checked);
        for (std::size_t r = 0; r < meters[m].List_Var.size(); ++r)
            meters[m].List_Var[r].Enable = record_items_[m][r]->checkState(0) == Qt::Checked;
    }
    // Meter ticks travel beside the meters, which hold no tick of their own.
    const Status saved = mbus::save_scan_result(file, session_.product_code(), meters, meter_ticks, saved_options_, mode);
    if (!saved) {
        show_error(this, saved.message());
        return;
    }
    // The network and Number Byte Out agree afterwards, or the user is told why not.
    const auto settled =
        mbus::settle_number_byte_out(file, session_.files().parameter_file(), session_.product_code(), t);
    // The file is already written, so the save is recorded even when settling fails.
    record_saved(this, session_, "Scan & Decode");
    if (!settled) return show_error(this, settled.failure().message);
    const std::string used = t[810] + std::to_string(settled->bytes_used);
    // Any verdict other than fits gives a warning with the budget message and the bytes used;
    // otherwise an information note, which mentions the byte count only when Number Byte Out was
    // stored.
    if (settled->check.verdict != mbus::BudgetVerdict::fits)
        return show_warning(this, t[1230] + "\n\n" + settled->check.message.message + "\n" + used);
    show_information(this, t[1230] + (settled->number_byte_out_stored ? "\n\nNumber Byte Out set to " +
                                                                            std::to_string(settled->bytes_used) +
                                                                            " (automatic calculation)"
                                                                      : std::string()));
}

}  // namespace braidor::ui
