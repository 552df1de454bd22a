/*
 * A dialog that talks to a converter over UDP. Four tabs send poll status, error, transparent-mode
 * and single-command datagrams to the typed address, and the replies are read back into two grids
 * and a label. A QUdpSocket is bound on each showing and closed on hiding. send records the
 * command in state_, may chain the confirming read and arms a single-shot timer. take_datagrams
 * hands each reply to state_, shows what it reports and ends the wait, while no_reply reports a
 * timeout; Set_Lang refills every caption on construction and on each showing.
 */
#include "update/advance_functions_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUdpSocket>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"
#include "update/ip_address.h"
#include "update/poll_rows.h"

namespace braidor::ui {
namespace {

// The dialog size is fixed in pixels. The column constants index the status grid ACG (read status,
// write status, description) and the error grid ACG2 (description).
constexpr int kWidth = 635;
constexpr int kHeight = 465;
constexpr int kDescriptionColumn = 3;
constexpr int kErrorDescriptionColumn = 2;
constexpr int kReadStatusColumn = 1;
constexpr int kWriteStatusColumn = 2;
// These are the exact cell texts that the Write Status editor offers and that
// Btn_Write_StatusClick and Btn_CopyClick compare against; they are not translated.
constexpr const char* kEnable = "Enable";
constexpr const char* kDisable = "Disable";

// The Write Status cells choose between Enable and Disable.
class StatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The combo box offers only the two status words, so a cell committed through it holds one of
    // them.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems({kEnable, kDisable});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A cell whose text is neither word leaves the box on its first item, Enable.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

QPushButton* add_button(QWidget* parent, const char* name, int left, int top, int width = 150) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Every button is 25 pixels high; the width defaults to 150.
    button->setGeometry(left, top, width, 25);
    return button;
}

QComboBox* add_choice(QWidget* parent, const char* name, int left, int top) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(left, top, 110, 22);
    // Two empty items are added so that indexes 0 and 1 exist before Set_Lang puts their texts in.
    box->addItems({QString(), QString()});
    return box;
}

QLineEdit* add_edit(QWidget* parent, const char* name, int left, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, 60, 22);
    // Number edits are 60 pixels wide and start at "1".
    edit->setText("1");
    return edit;
}

QTableWidget* add_grid(QWidget* parent, const char* name, int columns, int top) {
    // There is one row per poll. The grid ends at y 268 on its page, so with its top at 42 it is
    // 226 high.
    auto* grid = new QTableWidget(update::kPollRows, columns, parent);
    grid->setObjectName(name);
    grid->setGeometry(8, top, kWidth - 40, 268 - top);
    // The vertical header is hidden; column 0 carries the number instead, with row r showing r +
    // 1.
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    // No cell is editable by default; build_status_tab opens the Write Status column again.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A read-only list of 1024 rows: the arrows move in it, Tab goes on to the next control.
    grid->setTabKeyNavigation(false);
    for (int row = 0; row < update::kPollRows; ++row) {
        // Every cell gets an item up front, so later code calls item(row, column)->setText without
        // checking for null.
        for (int column = 0; column < columns; ++column) grid->setItem(row, column, new QTableWidgetItem);
        grid->item(row, 0)->setText(QString::number(row + 1));
    }
    grid->setColumnWidth(0, 50);
    return grid;
}

QWidget* tab_page(const char* name) {
    // The page is created without a parent; addTab makes the tab widget its parent.
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

}  // namespace

TFAdvanceFunctions::TFAdvanceFunctions(app::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), IdUDPS1_(new QUdpSocket(this)) {
    setObjectName("TFAdvanceFunctions");
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code);
    L_SW_Desc_ = add_heading(this, 16, 50);
    L_SW_Desc_->setObjectName("L_SW_Desc");
    L_IP_Address_ = add_label(this, "L_IP_Address", 16, 80);
    E_IP_Address_ = new QLineEdit(this);
    E_IP_Address_->setObjectName("E_IP_Address");
    E_IP_Address_->setGeometry(110, 77, 140, 22);
    L_UDP_Status_ = add_label(this, "L_UDP_Status", 266, 80);
    L_UDP_Status_->setStyleSheet("color: rgb(200, 0, 0);");
    // The reason a port cannot be used is the system's own text, of any
    // length: it wraps in the room beside the address.
    L_UDP_Status_->setWordWrap(true);
    L_UDP_Status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_UDP_Status_->setGeometry(266, 70, kWidth - 266 - 8, 36);
    // The label stays hidden until a bind fails in FormShow.
    L_UDP_Status_->hide();

    PC_Commands_ = new QTabWidget(this);
    PC_Commands_->setObjectName("PC_Commands");
    PC_Commands_->setGeometry(8, 108, kWidth - 16, 306);
    // The four command tabs stand side by side without scroll arrows.
    PC_Commands_->setUsesScrollButtons(false);
    PC_Commands_->setStyleSheet("QTabBar::tab { padding: 4px 6px; font-size: 7pt; }");
    // The tab order matters: Set_Lang captions tabs 0 to 3 from consecutive texts 817 to 820.
    PC_Commands_->addTab(build_status_tab(), QString());
    PC_Commands_->addTab(build_errors_tab(), QString());
    PC_Commands_->addTab(build_transparent_tab(), QString());
    PC_Commands_->addTab(build_commands_tab(), QString());

    // While a reply is awaited: whom the window waits for.
    L_Reply_Status_ = add_label(this, "L_Reply_Status", 16, kHeight - 34);
    // send shows this label only while a reply is awaited.
    L_Reply_Status_->hide();
    reply_timer_ = new QTimer(this);
    // There is one shot per command: send starts it, a handled reply or hiding stops it, and
    // expiry calls no_reply.
    reply_timer_->setSingleShot(true);
    connect(reply_timer_, &QTimer::timeout, this, &TFAdvanceFunctions::no_reply);

    Btn_Exit_ = add_button(this, "Btn_Exit", kWidth - 93, kHeight - 40, 85);
    Btn_Exit_->setFixedHeight(28);
    // Exit accepts the dialog; the hide that follows runs FormClose, which stops the wait and
    // closes the socket.
    connect(Btn_Exit_, &QPushButton::clicked, this, &QDialog::accept);
    // One readyRead may cover several datagrams; take_datagrams reads them all.
    connect(IdUDPS1_, &QUdpSocket::readyRead, this, &TFAdvanceFunctions::take_datagrams);
    // Set_Lang touches widgets on all four tabs, so it runs only after they are all built.
    Set_Lang();
}

TFAdvanceFunctions::~TFAdvanceFunctions() = default;

QWidget* TFAdvanceFunctions::build_status_tab() {
    QWidget* page = tab_page("TS_B0_B1");
    Btn_Read_Status_ = add_button(page, "Btn_Read_Status", 8, 8);
    Btn_Write_Status_ = add_button(page, "Btn_Write_Status", 166, 8);
    Btn_Copy_ = add_button(page, "Btn_Copy", 324, 8);
    ACG_ = add_grid(page, "ACG", 4, 42);
    ACG_->setColumnWidth(kReadStatusColumn, 100);
    ACG_->setColumnWidth(kWriteStatusColumn, 100);
    // Only the Write Status column gets the combo editor.
    ACG_->setItemDelegateForColumn(kWriteStatusColumn, new StatusDelegate(ACG_));
    // Edit triggers are opened for the whole grid, so the loop below removes ItemIsEditable from
    // the number, Read Status and Description cells, leaving only Write Status editable.
    ACG_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    for (int row = 0; row < update::kPollRows; ++row)
        for (const int column : {0, kReadStatusColumn, kDescriptionColumn})
            ACG_->item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // This reads the status flags; the reply fills the Read Status column through
    // show_read_status.
    connect(Btn_Read_Status_, &QPushButton::clicked, this,
            [this] { send(update::read_status_command(), update::PollCommand::ReadStatus); });
    connect(Btn_Write_Status_, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_StatusClick);
    connect(Btn_Copy_, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_CopyClick);
    return page;
}

QWidget* TFAdvanceFunctions::build_errors_tab() {
    QWidget* page = tab_page("TS_B2");
    Btn_Read_Errors_ = add_button(page, "Btn_Read_Errors", 8, 8);
    // Column 1 receives the error counts from show_errors; this grid keeps the read-only triggers
    // from add_grid.
    ACG2_ = add_grid(page, "ACG2", 3, 42);
    ACG2_->setColumnWidth(1, 100);
    connect(Btn_Read_Errors_, &QPushButton::clicked, this,
            [this] { send(update::read_errors_command(), update::PollCommand::ReadErrors); });
    return page;
}

QWidget* TFAdvanceFunctions::build_transparent_tab() {
    QWidget* page = tab_page("TS_B3_B4");
    L_RS_TransparentMode_ = add_label(page, "L_RS_TransparentMode", 16, 16);
    Btn_Read_Status_Transparent_Mode_ = add_button(page, "Btn_Read_Status_Transparent_Mode", 16, 40);
    L_Status_TransparenMode_ = add_label(page, "L_Status_TransparenMode", 184, 45);
    L_Status_TransparenMode_->setText("--");
    L_WS_TransparentMode_ = add_label(page, "L_WS_TransparentMode", 16, 96);
    CB_WS_TransparentMode_ = add_choice(page, "CB_WS_TransparentMode", 16, 120);
    Btn_Write_Status_Transparent_Mode_ = add_button(page, "Btn_Write_Status_Transparent_Mode", 140, 118);
    connect(Btn_Read_Status_Transparent_Mode_, &QPushButton::clicked, this, [this] {
        // The label and the transparent value in state_ are cleared before the read, so an old
        // answer is not shown while the new one is awaited or if no answer comes.
        L_Status_TransparenMode_->setText("--");
        L_Status_TransparenMode_->adjustSize();
        state_.forget_transparent();
        send(update::read_transparent_command(), update::PollCommand::ReadTransparent);
    });
    connect(Btn_Write_Status_Transparent_Mode_, &QPushButton::clicked, this, [this] {
        // The command gets true when the first item of the choice is selected.
        send(update::write_transparent_command(CB_WS_TransparentMode_->currentIndex() == 0),
             update::PollCommand::WriteTransparent);
    });
    return page;
}

QWidget* TFAdvanceFunctions::build_commands_tab() {
    QWidget* page = tab_page("TS_B5_B6");
    // B5 takes a slave ID and B6 a poll number; each has an enable/disable choice and its own
    // write button.
    L_Title_B5_ = add_label(page, "L_Title_B5", 16, 16);
    L_B5_IDDlave_ = add_label(page, "L_B5_IDDlave", 16, 44);
    E_B5_IDSlave_ = add_edit(page, "E_B5_IDSlave", 110, 41);
    CB_B5_EnableDisable_ = add_choice(page, "CB_B5_EnableDisable", 184, 41);
    Btn_B5_Write_ = add_button(page, "Btn_B5_Write", 308, 39);
    L_Title_B6_ = add_label(page, "L_Title_B6", 16, 100);
    L_B6_NumPoll_ = add_label(page, "L_B6_NumPoll", 16, 128);
    E_B6_NumPoll_ = add_edit(page, "E_B6_NumPoll", 110, 125);
    CB_B6_EnableDisable_ = add_choice(page, "CB_B6_EnableDisable", 184, 125);
    Btn_B6_Write_ = add_button(page, "Btn_B6_Write", 308, 123);
    for (QLabel* title : {L_Title_B5_, L_Title_B6_}) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    connect(Btn_B5_Write_, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B5_WriteClick);
    connect(Btn_B6_Write_, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B6_WriteClick);
    return page;
}

void TFAdvanceFunctions::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    // Every caption comes from a fixed index of the session's text table, so a change of language
    // only needs this method to run again.
    setWindowTitle(qs(t[814]));
    set_label_text(L_SW_Desc_, t[815]);
    set_label_text(L_IP_Address_, t[816]);
    for (int tab = 0; tab < 4; ++tab) PC_Commands_->setTabText(tab, label_caption(t[817 + tab]));
    Btn_Read_Status_->setText(button_caption(t[821]));
    Btn_Write_Status_->setText(button_caption(t[822]));
    Btn_Copy_->setText(button_caption(t[823]));
    ACG_->setHorizontalHeaderLabels({label_caption(t[824]), label_caption(t[825]), label_caption(t[826]),
                                     label_caption(t[827])});
    Btn_Read_Errors_->setText(button_caption(t[828]));
    ACG2_->setHorizontalHeaderLabels({label_caption(t[829]), label_caption(t[830]), label_caption(t[831])});
    set_label_text(L_RS_TransparentMode_, t[832]);
    Btn_Read_Status_Transparent_Mode_->setText(button_caption(t[833]));
    set_label_text(L_WS_TransparentMode_, t[834]);
    Btn_Write_Status_Transparent_Mode_->setText(button_caption(t[835]));
    CB_WS_TransparentMode_->setItemText(0, label_caption(t[836]));
    CB_WS_TransparentMode_->setItemText(1, label_caption(t[837]));
    set_label_text(L_Title_B5_, t[838]);
    set_label_text(L_B5_IDDlave_, t[839]);
    CB_B5_EnableDisable_->setItemText(0, label_caption(t[840]));
    CB_B5_EnableDisable_->setItemText(1, label_caption(t[841]));
    Btn_B5_Write_->setText(button_caption(t[842]));
    set_label_text(L_Title_B6_, t[843]);
    set_label_text(L_B6_NumPoll_, t[844]);
    CB_B6_EnableDisable_->setItemText(0, label_caption(t[845]));
    CB_B6_EnableDisable_->setItemText(1, label_caption(t[846]));
    Btn_B6_Write_->setText(button_caption(t[847]));
    keep_after_caption(L_B5_IDDlave_, {E_B5_IDSlave_, CB_B5_EnableDisable_, Btn_B5_Write_});
    keep_after_caption(L_B6_NumPoll_, {E_B6_NumPoll_, CB_B6_EnableDisable_, Btn_B6_Write_});
    Btn_Exit_->setText(button_caption(t[848]));
    // A transparent state that was already read is shown again in the current language; an unknown
    // state leaves the label as it is.
    if (state_.transparent_enabled()) show_transparent();
    assign_mnemonics(this);
}

void TFAdvanceFunctions::set_ports(std::uint16_t local_port, std::uint16_t converter_port) {
    // These are overrides: the local port replaces the port from the settings at the next
    // FormShow, and every later send goes to the converter port.
    local_port_ = local_port;
    converter_port_ = converter_port;
}

std::uint16_t TFAdvanceFunctions::bound_port() const {
    // The result is 0 when the socket is not bound, for example after a failed bind or while the
    // window is hidden.
    return IdUDPS1_->state() == QAbstractSocket::BoundState ? IdUDPS1_->localPort() : 0;
}

void TFAdvanceFunctions::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
    FormShow();
}

void TFAdvanceFunctions::hideEvent(QHideEvent* event) {
    // This runs before the base hide, so the wait is stopped and the port released whenever the
    // window hides, by Exit or in any other way.
    FormClose();
    QDialog::hideEvent(event);
}

void TFAdvanceFunctions::FormShow() {
    // The endpoint listens while the window is shown; a port that another
    // program holds is said in the window, since no reply could arrive.
    IdUDPS1_->close();
    const std::uint16_t local_port =
        local_port_.value_or(static_cast<std::uint16_t>(session_.settings().poll_local_port));
    if (IdUDPS1_->bind(QHostAddress::AnyIPv4, local_port)) {
        L_UDP_Status_->hide();
    } else {
        L_UDP_Status_->setText(QStringLiteral("The local UDP port %1 cannot be used (%2): no reply can be received.")
                                   .arg(local_port)
                                   .arg(IdUDPS1_->errorString()));
        // The tooltip repeats the full text in case the two-line label cannot hold all of it.
        L_UDP_Status_->setToolTip(L_UDP_Status_->text());
        L_UDP_Status_->show();
    }
    // Any command state left from an earlier showing is cleared.
    state_.forget_command();
    const bool configured = session_.has_configuration();
    // Without a configuration, the address field gets a fixed default address.
    E_IP_Address_->setText(qs(configured ? update::converter_address_from_parameters(session_.files().parameter_file())
                                         : std::string("192.168.0.5")));
    // On every showing Write Status resets to Enable and the descriptions are cleared; the Read
    // Status and error count cells keep what earlier replies put there.
    for (int row = 0; row < update::kPollRows; ++row) {
        ACG_->item(row, kWriteStatusColumn)->setText(kEnable);
        ACG_->item(row, kDescriptionColumn)->setText(QString());
        ACG2_->item(row, kErrorDescriptionColumn)->setText(QString());
    }
    const auto table = session_.files().path(app::ProjectFile::ModbusMSetAccess);
    // Descriptions are filled only when there is a configuration and a Modbus set-access table
    // path; each description goes into the same row of both grids.
    if (configured && table) {
        const auto descriptions = update::poll_row_descriptions(*table, session_.product_code(), session_.texts());
        for (std::size_t row = 0; row < descriptions.size(); ++row) {
            const QString text = qs(descriptions[row]);
            ACG_->item(static_cast<int>(row), kDescriptionColumn)->setText(text);
            ACG2_->item(static_cast<int>(row), kErrorDescriptionColumn)->setText(text);
        }
    }
}

void TFAdvanceFunctions::FormClose() {
    stop_waiting();
    IdUDPS1_->close();
}

bool TFAdvanceFunctions::send(const update::Datagram& datagram, update::PollCommand command) {
    const std::string address = to_utf8(E_IP_Address_->text());
    // The address is checked before anything is sent or recorded, and an invalid address gives
    // false.
    const auto octets = update::parse_ipv4(address);
    if (!octets) {
        show_error(this, "\"" + address + "\" is not an IP address: the command was not sent.");
        return false;
    }
    // state_ is given the converter's address and port before the datagram is sent.
    state_.set_converter(*octets, converter_port_);
    const QByteArray bytes(reinterpret_cast<const char*>(datagram.data()), static_cast<qsizetype>(datagram.size()));
    const quint32 to = quint32((*octets)[0]) << 24 | quint32((*octets)[1]) << 16 | quint32((*octets)[2]) << 8 |
                       quint32((*octets)[3]);
    // A negative result means the datagram was not sent, and state_.sent is then not called.
    if (IdUDPS1_->writeDatagram(bytes, QHostAddress(to), converter_port_) < 0) {
        show_error(this, to_utf8(IdUDPS1_->errorString()));
        return false;
    }
    state_.sent(command);
    // The converter answers the reads; a write is followed by the read that
    // shows it was taken. Either way the window waits, and says so.
    const update::PollCommand read = update::confirming_read(command);
    // A write with a confirming read sends that read at once and returns its result, so the wait
    // and the status line belong to the read.
    if (read != update::PollCommand::None) return send(update::read_command(read), read);
    // Only commands that expect an answer start the wait; all others return true at once.
    if (update::awaits_reply(command)) {
        waiting_for_ = address;
        L_Reply_Status_->setText(QStringLiteral("Waiting for the converter at %1:%2 ...")
                                     .arg(qs(address))
                                     .arg(converter_port_));
        L_Reply_Status_->adjustSize();
        L_Reply_Status_->show();
        // The busy cursor stays until a handled reply, the timeout or a hide calls stop_waiting.
        setCursor(Qt::BusyCursor);
        // The wait lasts reply_wait_ms_ milliseconds, and each new send restarts it.
        reply_timer_->start(reply_wait_ms_);
    }
    return true;
}

bool TFAdvanceFunctions::waiting_for_reply() const { return reply_timer_->isActive(); }

void TFAdvanceFunctions::stop_waiting() {
    reply_timer_->stop();
    L_Reply_Status_->hide();
    unsetCursor();
}

void TFAdvanceFunctions::no_reply() {
    stop_waiting();
    // The message is built before forget_command, while state_ still holds the command that went
    // unanswered.
    const std::string message = state_.missing_reply_message(waiting_for_, converter_port_, reply_wait_ms_);
    state_.forget_command();
    show_error(this, message);
}

void TFAdvanceFunctions::take_datagrams() {
    // Every pending datagram is read, including ones that end up ignored, so none is left in the
    // socket.
    while (IdUDPS1_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = IdUDPS1_->receiveDatagram();
        bool ipv4 = false;
        const quint32 from = datagram.senderAddress().toIPv4Address(&ipv4);
        // Senders that do not have an IPv4 address are skipped.
        if (!ipv4) continue;
        // The sender address is unpacked most significant byte first, the reverse of the packing
        // in send.
        const std::array<std::uint8_t, 4> octets = {std::uint8_t(from >> 24), std::uint8_t(from >> 16),
                                                    std::uint8_t(from >> 8), std::uint8_t(from)};
        const QByteArray data = datagram.data();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
        switch (state_.take_reply(octets, static_cast<std::uint16_t>(datagram.senderPort()),
                                  std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(data.size())))) {
        case update::ReplyEffect::Flags: show_read_status(); break;
        case update::ReplyEffect::Errors: show_errors(); break;
        case update::ReplyEffect::Transparent: show_transparent(); break;
        // Ignored datagrams skip stop_waiting, so the wait for the expected answer goes on.
        case update::ReplyEffect::Ignored: continue;
        }
        // Any reply that state_ took ends the wait.
        stop_waiting();
    }
}

void TFAdvanceFunctions::show_read_status() {
    for (int row = 0; row < update::kPollRows; ++row) {
        const update::PollFlag flag = state_.read_status()[row];
        // A flag that is still Unknown leaves its cell as it was.
        if (flag != update::PollFlag::Unknown) ACG_->item(row, kReadStatusColumn)->setText(qs(update::poll_flag_text(flag)));
    }
}

void TFAdvanceFunctions::show_errors() {
    // Rows without a count keep whatever their cell held before.
    for (int row = 0; row < update::kPollRows; ++row)
        if (const auto& count = state_.errors()[row]) ACG2_->item(row, 1)->setText(QString::number(*count));
}

void TFAdvanceFunctions::show_transparent() {
    const auto enabled = state_.transparent_enabled();
    // When no transparent state is known, the label keeps its "--".
    if (!enabled) return;
    // Text 852 is shown for enabled and 851 for disabled.
    set_label_text(L_Status_TransparenMode_, session_.texts()[*enabled ? 852 : 851]);
}

void TFAdvanceFunctions::Btn_Write_StatusClick() {
    // There is one flag per row, true where the Write Status cell says Disable; any other text
    // counts as enabled.
    std::array<bool, update::kPollRows> disabled{};
    for (int row = 0; row < update::kPollRows; ++row)
        disabled[row] = ACG_->item(row, kWriteStatusColumn)->text() == kDisable;
    send(update::write_status_command(disabled), update::PollCommand::WriteStatus);
}

void TFAdvanceFunctions::Btn_CopyClick() {
    for (int row = 0; row < update::kPollRows; ++row) {
        const QString status = ACG_->item(row, kReadStatusColumn)->text();
        // Only rows whose read status is exactly Enable or Disable are copied; an empty or any
        // other read text leaves Write Status unchanged.
        if (status == kEnable || status == kDisable) ACG_->item(row, kWriteStatusColumn)->setText(status);
    }
}

void TFAdvanceFunctions::Btn_B5_WriteClick() {
    // slave_polls_command checks the slave ID text and gets true when the second choice item is
    // selected; a failure is shown and nothing is sent.
    const auto command = update::slave_polls_command(to_utf8(E_B5_IDSlave_->text()),
                                                     CB_B5_EnableDisable_->currentIndex() == 1, session_.texts()[853]);
    if (!command) return show_error(this, command.failure().message);
    send(*command, update::PollCommand::SlavePolls);
}

void TFAdvanceFunctions::Btn_B6_WriteClick() {
    // single_poll_command checks the poll number the same way, with the second choice item giving
    // true; a failure is shown and nothing is sent.
    const auto command = update::single_poll_command(to_utf8(E_B6_NumPoll_->text()),
                                                     CB_B6_EnableDisable_->currentIndex() == 1, session_.texts()[854]);
    if (!command) return show_error(this, command.failure().message);
    send(*command, update::PollCommand::SinglePoll);
}

}  // namespace braidor::ui
