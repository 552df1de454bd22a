/*
 * Builds and runs the two-page device update dialog. The constructor lays both pages over the
 * button bar, and show_page switches which page and which buttons are visible. Page 1 joins the
 * four octet edits into an address and pings it through a channel made by open_channel_. Only a
 * found reply sets Esegui_Ping_, and any edit clears it, so Next refuses an address that has not
 * been pinged since it was typed. Next saves the address in the session settings and shows page 2.
 * There, Update builds an UpdateRequest from the check boxes, waits for the updater behind a busy
 * indicator, then logs the send and reports how the run ended.
 */
#include "update/boot_tcp_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"
#include "project/device_log.h"
#include "update/ip_address.h"
#include "update/ping_check.h"
#include "update/update_products.h"
#include "update/updater_launch.h"
#include "update/updater_wait.h"

namespace braidor::ui {
namespace {

// Window size in pixels; Set_Lang may widen it to fit the heading.
constexpr int kWidth = 350;
constexpr int kHeight = 233;
// X positions of the four octet edits, 56 pixels apart, so each 45-wide edit leaves room for its
// dot label at left + 49.
constexpr int kEditLefts[4] = {35, 91, 147, 203};
constexpr int kEditTop = 97;
constexpr int kButtonTop = 196;

// Every option box starts checked, so an untouched page 2 requests all four options.
QCheckBox* check_box(QWidget* parent, const char* name, int left, int top) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->move(left, top);
    box->setChecked(true);
    return box;
}

// Every bar button sits on row kButtonTop with height 28; only the left edge and the width vary.
QPushButton* button(QWidget* parent, const char* name, int left, int width) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setGeometry(left, kButtonTop, width, 28);
    return b;
}

}  // namespace

TFBootTCP::TFBootTCP(app::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), open_channel_(update::open_icmp_channel) {
    setObjectName("TFBootTCP");
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code, session.product_code() == 2004 ? 18 : 24);
    L_SW_Desc_ = add_label(this, "L_SW_Desc", 16, 50);
    QFont bold = L_SW_Desc_->font();
    bold.setBold(true);
    L_SW_Desc_->setFont(bold);

    // The pages cover the window above the button bar; their controls use
    // window coordinates.
    page1_ = new QWidget(this);
    page1_->setObjectName("Page1");
    // The pages end at kButtonTop - 4 = 192, above the buttons. lower() stacks each page beneath
    // the heading labels created before it, which it would otherwise cover.
    page1_->setGeometry(0, 0, kWidth, kButtonTop - 4);
    page1_->lower();
    page2_ = new QWidget(this);
    page2_->setObjectName("Page2");
    page2_->setGeometry(0, 0, kWidth, kButtonTop - 4);
    page2_->lower();

    L_IP_Address_ = add_label(page1_, "L_IP_Address", 16, 75);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "E_IP" + QByteArray::number(i + 1);
        E_IP_[i] = new QLineEdit(page1_);
        E_IP_[i]->setObjectName(QString::fromLatin1(name));
        E_IP_[i]->setGeometry(kEditLefts[i], kEditTop, 45, 22);
        E_IP_[i]->setAlignment(Qt::AlignCenter);
        E_IP_[i]->setText("0");
        // A found device is the one typed: editing the address asks for a new ping.
        connect(E_IP_[i], &QLineEdit::textEdited, this, [this] {
            Esegui_Ping_ = false;
            LPing_->clear();
        });
        // Only the first three edits get the dot filter and a dot label, because the fourth octet
        // has no field after it.
        if (i < 3) {
            E_IP_[i]->installEventFilter(this);
            QLabel* dot = add_label(page1_, "L_Dot", kEditLefts[i] + 49, kEditTop + 4);
            dot->setText(".");
        }
    }
    L_Ping_ = add_label(page1_, "L_Ping", 16, 136);
    Btn_Ping_ = new QPushButton(page1_);
    Btn_Ping_->setObjectName("Btn_Ping");
    Btn_Ping_->setGeometry(35, 155, 100, 28);
    LPing_ = add_label(page1_, "LPing", 151, 163);
    QFont status = LPing_->font();
    status.setBold(true);
    LPing_->setFont(status);

    L_Options_ = add_label(page2_, "L_Options", 16, 75);
    CB_Firmware_ = check_box(page2_, "CB_Firmware", 36, 96);
    CB_Read_Firm_ = check_box(page2_, "CB_Read_Firm", 56, 119);
    CB_Conf_ = check_box(page2_, "CB_Conf", 36, 142);
    CB_Read_Conf_ = check_box(page2_, "CB_Read_Conf", 56, 165);

    Btn_Update_ = button(this, "Btn_Update", 16, 180);
    // Right-aligned pair: Next at 350 - 16 - 85 = 249 and Cancel at 249 - 8 - 85 = 156, with 8
    // pixels between them.
    Btn_Cancel_ = button(this, "Btn_Cancel", kWidth - 16 - 85 - 8 - 85, 85);
    Btn_Next_ = button(this, "Btn_Next", kWidth - 16 - 85, 85);
    connect(Btn_Ping_, &QPushButton::clicked, this, &TFBootTCP::Btn_PingClick);
    connect(Btn_Next_, &QPushButton::clicked, this, &TFBootTCP::Btn_NextClick);
    connect(Btn_Update_, &QPushButton::clicked, this, &TFBootTCP::Btn_UpdateClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    show_page(1);
}

void TFBootTCP::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[70]));
    set_label_text(L_SW_Desc_, t[70]);
    // As wide as the heading of the language in use needs.
    grow_to_width(this, kWidth, L_SW_Desc_->geometry().right() + 17, {Btn_Cancel_, Btn_Next_});
    // The pages follow the possibly widened window, so controls beyond the old width are not
    // clipped by their page.
    for (QWidget* page : {page1_, page2_}) page->resize(width(), page->height());
    set_label_text(L_Ping_, t[72]);
    Btn_Ping_->setText(qs(app::caption_text(t[73])));
    Btn_Cancel_->setText(qs(app::caption_text(t[74])));
    Btn_Next_->setText(qs(app::caption_text(t[75])));
    set_label_text(L_Options_, t[76]);
    CB_Firmware_->setText(qs(t[77]));
    CB_Read_Firm_->setText(qs(t[78]));
    CB_Conf_->setText(qs(t[79]));
    CB_Read_Conf_->setText(qs(t[80]));
    // The boxes were created without a width, so each one is sized to its translated text here.
    for (QCheckBox* box : {CB_Firmware_, CB_Read_Firm_, CB_Conf_, CB_Read_Conf_}) box->adjustSize();
    Btn_Update_->setText(qs(app::caption_text(t[81])));
    const update::UpdateProduct* product = update::update_product(session_.product_code());
    // The address label ends with the product's device name; an unknown product code adds nothing.
    set_label_text(L_IP_Address_, t[71] + std::string(product ? product->device_name : ""));
    assign_mnemonics(this);
}

void TFBootTCP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs on every show. It returns to page 1 and refills the octets only when valid_ip accepts the
// saved address, otherwise the edits keep their old text. It also forgets the last ping, so each
// opening needs a new one.
void TFBootTCP::FormShow() {
    show_page(1);
    if (const auto octets = update::valid_ip(session_.settings().ip_address))
        for (int i = 0; i < 4; ++i) E_IP_[i]->setText(qs((*octets)[i]));
    Set_Lang();
    Esegui_Ping_ = false;
    LPing_->clear();
    E_IP_[0]->setFocus();
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
        for (int i = 0; i < 3; ++i) {
            if (watched != E_IP_[i]) continue;
            if (E_IP_[i + 1]->isEnabled() && E_IP_[i + 1]->isVisible()) {
                E_IP_[i + 1]->setFocus();
                E_IP_[i + 1]->selectAll();
            }
            return true;  // the dot itself is never typed
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only 1 and 2 are meaningful; any other value hides both pages and every bar button.
void TFBootTCP::show_page(int page) {
    page1_->setVisible(page == 1);
    page2_->setVisible(page == 2);
    Btn_Cancel_->setVisible(page == 1);
    Btn_Next_->setVisible(page == 1);
    Btn_Update_->setVisible(page == 2);
    // Enter goes on: Next on the address page, Update on the options page.
    Btn_Next_->setDefault(page == 1);
    Btn_Update_->setDefault(page == 2);
}

// join_octets combines the raw texts; the result is checked only by parse_ipv4 in Btn_PingClick.
std::string TFBootTCP::ip_text() const {
    std::array<std::string, 4> texts;
    for (int i = 0; i < 4; ++i) texts[i] = to_utf8(E_IP_[i]->text());
    return update::join_octets(texts);
}

void TFBootTCP::show_ping_status(const std::string& text, bool good) {
    LPing_->setStyleSheet(good ? "color: rgb(0, 128, 0);" : "color: rgb(220, 0, 0);");
    set_label_text(LPing_, text);
}

// The previous result is cleared first, so every early return leaves Esegui_Ping_ false.
void TFBootTCP::Btn_PingClick() {
    const app::UiTextTable& t = session_.texts();
    Esegui_Ping_ = false;
    LPing_->clear();
    const std::string address = ip_text();
    // An unparsable address shows the same text as a failed send, and no channel is opened.
    if (!update::parse_ipv4(address)) {
        show_ping_status(t[84], false);
        return;
    }
    auto channel = open_channel_();
    if (!channel) {
        show_error(this, channel.failure().message);
        return;
    }
    // The window repaints while the check waits; its buttons wait too.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const update::PingOutcome outcome = update::ping_device(**channel, address, [] { QApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    // Only found sets Esegui_Ping_. not_permitted shows the outcome's own message in an error box
    // instead of the status label.
    switch (outcome.verdict) {
        case update::PingVerdict::found:
            Esegui_Ping_ = true;
            show_ping_status(t[82], true);
            break;
        case update::PingVerdict::not_found:
            show_ping_status(t[83], false);
            break;
        case update::PingVerdict::send_failed:
            show_ping_status(t[84], false);
            break;
        case update::PingVerdict::not_permitted:
            show_error(this, outcome.message);
            break;
    }
}

void TFBootTCP::Btn_NextClick() {
    // Requires a found ping since the last edit or show.
    if (!Esegui_Ping_) {
        show_error(this, session_.texts()[85]);
        return;
    }
    show_page(2);
    // Saved on every Next, so FormShow offers this address the next time the window opens.
    session_.settings().ip_address = ip_text();
}

// Reads the fields and boxes as they are now. The updater runs on a worker thread while this
// dialog shows a modal busy indicator.
void TFBootTCP::Btn_UpdateClick() {
    update::UpdateRequest request;
    request.product_code = session_.product_code();
    request.ip_address = ip_text();
    request.boxes = {CB_Firmware_->isChecked(), CB_Read_Firm_->isChecked(), CB_Conf_->isChecked(),
                     CB_Read_Conf_->isChecked()};
    request.program_folder = session_.folders().program;
    request.project_folder = session_.configuration_path();
    const auto launch = update::prepare_update(request);
    if (!launch) {
        show_error(this, launch.failure().message);
        return;
    }
    const app::ProgramEnd end = await_program_with_busy_indicator(
        this, app::system_program_runner(), update::updater_start(*launch, request.program_folder),
        app::kProgramWaitLimit);
    // The send is logged whatever the outcome. Bank files are listed only when the configuration
    // box is checked, and updater_end_text describes how the run ended.
    const project::RecordOutcome logged = project::record_device_send(
        request.product_code, request.project_folder, request.ip_address,
        request.boxes.configuration ? project::bank_files_to_send(request.project_folder) : std::vector<std::string>{},
        update::updater_end_text(end));
    // Messages follow in order: the log's notice, then an error if the updater never started, or
    // information if it was still running at the limit.
    if (!logged.notice.empty()) show_warning(this, logged.notice);
    if (end.run == app::ProgramRun::not_started) show_error(this, update::updater_not_started_message(launch->updater));
    if (end.run == app::ProgramRun::timed_out)
        show_information(this, update::updater_still_running_message(launch->updater));
}

}  // namespace braidor::ui
