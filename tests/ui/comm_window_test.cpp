// The Set Communication window driven through its real controls offscreen.

#include "params/comm_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "params/comm_window_geometry.h"
#include "params/variant_parameters.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// Tests open the TFParGen window for one product code at a time on a scratch project and drive its
// controls found by object name: entries prefixed E_, lists DD_, checks CB_, and rows as children
// named Row_<key> inside each group box. answer_during arms a one-shot handler for the next modal
// message box before running an action, so a box the action raises is read and answered instead of
// blocking, and tests compare its text or "(no message)". Results are checked in ParGen.xml under
// the configuration path, and in the window itself when shown again, since each showing loads
// values and texts anew. One test compares every variant's layout to comm_window_geometry, and one
// reaches the window through the main window's step button.
struct CommWindowFixture : ::testing::Test {
    // Creates the session for product_code in the scratch home with configuration Plant1 and keeps
    // its configuration path as project, where tests look for ParGen.xml and place input files
    // before show_window.
    void open(int product_code) {
        test::test_application();
        session = std::make_unique<app::Session>(product_code, home.path());
        ASSERT_TRUE(session->create_configuration("Plant1"));
        project = session->configuration_path();
    }
    std::unique_ptr<TFParGen> show_window() {
        auto window = std::make_unique<TFParGen>(*session);
        window->show();
        // processEvents lets the showing, which loads values and may bring up a message, run
        // before the test looks at the window.
        QApplication::processEvents();
        return window;
    }
    static QLineEdit* entry(QWidget* window, const std::string& key) {
        // Controls are found by object name, the prefix followed by the key as it appears in
        // ParGen.xml.
        return child<QLineEdit>(window, ("E_" + key).c_str());
    }
    static QComboBox* list(QWidget* window, const std::string& key) {
        return child<QComboBox>(window, ("DD_" + key).c_str());
    }
    static QCheckBox* check(QWidget* window, const std::string& key) {
        return child<QCheckBox>(window, ("CB_" + key).c_str());
    }
    static void retype(QLineEdit* edit, const QString& text) {
        // selectAll and then typed keys replace the whole text through the keyboard, so maxLength
        // and any key handling of the edit apply as they do for a person.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The message box that the action brings up, answered with answer
    // ("(no message)" when none comes). An answer left waiting expires, so it
    // cannot answer a later box.
    static std::string answer_during(const std::function<void()>& action, const QString& answer = {}) {
        // Both values live in shared_ptrs because the handler can stay registered after this call
        // returns when no box comes; waiting turns false at the end so such a handler ignores any
        // later box.
        auto seen = std::make_shared<test::MessageSeen>();
        auto waiting = std::make_shared<bool>(true);
        test::on_next_modal([seen, waiting, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!*waiting || box == nullptr) return;
            seen->text = box->text().toStdString();
            seen->seen = true;
            // The default button answers unless a button's text with & accelerator marks removed
            // equals answer, so "&Yes" matches Yes; an empty answer always takes the default.
            QAbstractButton* target = box->defaultButton();
            for (QAbstractButton* b : box->buttons())
                if (!answer.isEmpty() && b->text().remove('&') == answer) target = b;
            target->click();
        });
        action();
        // A box that the action brings up only after returning gets its chance to appear before
        // the answer expires.
        QApplication::processEvents();
        *waiting = false;
        return seen->seen ? seen->text : std::string("(no message)");
    }
    static std::string press(QWidget* window, const char* button, const QString& answer = {}) {
        // Clicks the named push button under answer_during and returns the message text or "(no
        // message)".
        return answer_during([&] { child<QPushButton>(window, button)->click(); }, answer);
    }
    // Keys of the visible rows: direct children of the group named Row_<key>, with the 4-character
    // prefix cut, so Row_SERIAL_BAUDRATE gives SERIAL_BAUDRATE, in the group's child order.
    static std::vector<std::string> visible_rows(QWidget* window, const char* group) {
        std::vector<std::string> rows;
        auto* box = child<QGroupBox>(window, group);
        for (QObject* object : box->children()) {
            auto* row = qobject_cast<QWidget*>(object);
            if (row && row->objectName().startsWith("Row_") && row->isVisible())
                rows.push_back(row->objectName().mid(4).toStdString());
        }
        return rows;
    }

    test::ScratchDir home;
    // Declared after home, so the session is destroyed before the scratch directory is.
    std::unique_ptr<app::Session> session;
    fs::path project;
};

TEST_F(CommWindowFixture, ANewProjectOfTheReferenceBuildShowsItsTwoGroups) {
    open(9);
    auto window = show_window();
    EXPECT_EQ(window->windowTitle(), "Set Communication");
    EXPECT_EQ(window->width(), 312);
    EXPECT_EQ(child<QLabel>(window.get(), "L_SW_Code")->text(), "TK-3130");
    EXPECT_EQ(child<QLabel>(window.get(), "L_SW_Desc")->text(), "Set Communication Setting");
    EXPECT_EQ(child<QGroupBox>(window.get(), "GB_PROFINET")->title(), " PROFINET ");
    EXPECT_EQ(child<QGroupBox>(window.get(), "GB_Serial")->title(), " Serial ");
    // Only rows shown are listed, in order; rows hidden for this product do not appear.
    EXPECT_EQ(visible_rows(window.get(), "GB_PROFINET"),
              (std::vector<std::string>{"PROFINET_IP", "PROFINET_SM", "PROFINET_GAT", "PROFINET_PORT",
                                        "PROFINET_NAME_STA", "PROFINET_NB_IN", "PROFINET_NB_OUT"}));
    EXPECT_EQ(visible_rows(window.get(), "GB_Serial"),
              (std::vector<std::string>{"SERIAL_SERIAL", "SERIAL_BAUDRATE", "SERIAL_PARITY", "SERIAL_DATABITS"}));

    const std::pair<const char*, const char*> entries[] = {
        {"PROFINET_IP1", "192"},    {"PROFINET_IP2", "168"},
        {"PROFINET_IP3", "0"},      {"PROFINET_IP4", "5"},
        {"PROFINET_SM1", "255"},    {"PROFINET_SM4", "0"},
        {"PROFINET_GAT1", "192"},   {"PROFINET_GAT4", "1"},
        {"PROFINET_PORT", "34964"}, {"PROFINET_NAME_STA", "devicename1"},
        {"PROFINET_NB_IN", "500"},  {"PROFINET_NB_OUT", "500"},
    };
    for (const auto& [key, text] : entries) EXPECT_EQ(entry(window.get(), key)->text(), text) << key;
    // With the gateway check off the gateway octets are disabled; the port is read-only and the
    // station name limited to 31 characters.
    EXPECT_FALSE(check(window.get(), "PROFINET_EN_GAT")->isChecked());
    EXPECT_FALSE(entry(window.get(), "PROFINET_GAT1")->isEnabled());
    EXPECT_TRUE(entry(window.get(), "PROFINET_PORT")->isReadOnly());
    EXPECT_EQ(entry(window.get(), "PROFINET_NAME_STA")->maxLength(), 31);
    EXPECT_EQ(list(window.get(), "SERIAL_SERIAL")->currentText(), "RS232");
    EXPECT_EQ(list(window.get(), "SERIAL_BAUDRATE")->currentText(), "115200");
    EXPECT_EQ(list(window.get(), "SERIAL_PARITY")->currentText(), "NONE");
    EXPECT_EQ(list(window.get(), "SERIAL_DATABITS")->currentText(), "8 bits");
    // Loading the defaults is not an edit, so Cancel will not ask.
    EXPECT_FALSE(window->Is_Change());
}

TEST_F(CommWindowFixture, OkChecksFirstAndWritesTheFileInKeyOrder) {
    open(9);
    auto window = show_window();
    // 501 is one above the 500 limit; the refusal keeps the window open with the typed text and
    // writes no file.
    retype(entry(window.get(), "PROFINET_NB_IN"), "501");
    EXPECT_EQ(press(window.get(), "Btn_OK"), "Error PROFINET!! Number Byte IN must be between 1 and 500");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(entry(window.get(), "PROFINET_NB_IN")->text(), "501");
    EXPECT_FALSE(fs::exists(project / "ParGen.xml"));

    retype(entry(window.get(), "PROFINET_NB_IN"), "64");
    // Checking PROFINET_EN_GAT enables the gateway octets, so GAT4 can be retyped.
    check(window.get(), "PROFINET_EN_GAT")->click();
    retype(entry(window.get(), "PROFINET_GAT4"), "254");
    // Lists are set by index and the file stores the index, not the text: baud rate index 10 is
    // written as 10 and reads back as 921600.
    list(window.get(), "SERIAL_SERIAL")->setCurrentIndex(1);
    list(window.get(), "SERIAL_BAUDRATE")->setCurrentIndex(10);
    EXPECT_EQ(press(window.get(), "Btn_OK"), "(no message)");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The whole file is compared, every key in a fixed order, untouched ones such as SM2 and SM3
    // included.
    EXPECT_EQ(test::read_file(project / "ParGen.xml"),
              "<Par_Gen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2>"
              "<PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1>"
              "<PROFINET_SM2>255</PROFINET_SM2><PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4>"
              "<PROFINET_GAT1>192</PROFINET_GAT1><PROFINET_GAT2>168</PROFINET_GAT2>"
              "<PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>254</PROFINET_GAT4>"
              "<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_PORT>34964</PROFINET_PORT>"
              "<PROFINET_NAME_STA>devicename1</PROFINET_NAME_STA><PROFINET_NB_IN>64</PROFINET_NB_IN>"
              "<PROFINET_NB_OUT>500</PROFINET_NB_OUT><SERIAL_SERIAL>1</SERIAL_SERIAL>"
              "<SERIAL_BAUDRATE>10</SERIAL_BAUDRATE><SERIAL_PARITY>0</SERIAL_PARITY>"
              "<SERIAL_DATABITS>0</SERIAL_DATABITS></Par_Gen><!--SW_VERSION = 1.101-->");

    // Shown again, the window reads back what it wrote.
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(entry(window.get(), "PROFINET_NB_IN")->text(), "64");
    EXPECT_EQ(list(window.get(), "SERIAL_BAUDRATE")->currentText(), "921600");
    EXPECT_TRUE(entry(window.get(), "PROFINET_GAT1")->isEnabled());
    // Reading back clears the change flag and enables the gateway octets again from the stored
    // EN_GAT 1.
    EXPECT_FALSE(window->Is_Change());
}

TEST_F(CommWindowFixture, CancelAsksOnlyAfterAnEdit) {
    open(9);
    auto window = show_window();
    // No edit, so Cancel closes at once without a question.
    EXPECT_EQ(press(window.get(), "Btn_Cancel"), "(no message)");
    EXPECT_FALSE(window->isVisible());

    window->show();
    QApplication::processEvents();
    // An edit that restores the old value still counts as an edit.
    retype(entry(window.get(), "PROFINET_NB_OUT"), "499");
    // The flag comes from editing, not from comparing with the loaded value: 499 and then 500
    // still asks.
    retype(entry(window.get(), "PROFINET_NB_OUT"), "500");
    // No keeps the window open; Yes closes it as rejected and leaves no file.
    EXPECT_EQ(press(window.get(), "Btn_Cancel", "No"), "Do you want to exit without saving changes?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(press(window.get(), "Btn_Cancel", "Yes"), "Do you want to exit without saving changes?");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(project / "ParGen.xml"));

    // The close box asks the same.
    window->show();
    QApplication::processEvents();
    list(window.get(), "SERIAL_PARITY")->setCurrentIndex(2);
    // close() takes the close box path; the parity change counts as an edit, and No keeps the
    // window.
    EXPECT_EQ(answer_during([&] { window->close(); }, "No"), "Do you want to exit without saving changes?");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CommWindowFixture, ADotMovesToTheNextOctet) {
    open(9);
    auto window = show_window();
    // Key events need the window active; each key goes to whatever has focus at that moment, since
    // a dot moves the focus.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* first = entry(window.get(), "PROFINET_IP1");
    first->setFocus();
    first->selectAll();
    // 192.168.0.7.10 fills the four address octets, and the fifth part, 10, lands in the first
    // mask octet once focus passes the last address field.
    for (const QChar c : QString("192.168.0.7.10")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    EXPECT_EQ(first->text(), "192");
    EXPECT_EQ(entry(window.get(), "PROFINET_IP2")->text(), "168");
    EXPECT_EQ(entry(window.get(), "PROFINET_IP3")->text(), "0");
    EXPECT_EQ(entry(window.get(), "PROFINET_IP4")->text(), "7");
    // The mask follows the address in the same group.
    EXPECT_EQ(entry(window.get(), "PROFINET_SM1")->text(), "10");
}

TEST_F(CommWindowFixture, TriggeredSdoAddressesSwallowTheDot) {
    open(8);
    auto window = show_window();
    QLineEdit* input = entry(window.get(), "CANopen_Triggered_SDO_Address_Input");
    // For this product the triggered SDO field takes no dot: 1.2 becomes 12 in the same field, and
    // the output field keeps 0.
    retype(input, "1.2");
    EXPECT_EQ(input->text(), "12");
    EXPECT_EQ(entry(window.get(), "CANopen_Triggered_SDO_Address_Output")->text(), "0");
}

TEST_F(CommWindowFixture, TextsAreTakenAgainOnEveryShowing) {
    open(9);
    auto window = show_window();
    EXPECT_EQ(test::shown_caption(child<QLabel>(window.get(), "L_PROFINET_NB_IN")->text()), "Number Byte IN");
    window->hide();
    // Texts are replaced by id in the session's table while the window is hidden; the next showing
    // must take the new caption and group title.
    session->texts().set(97, "Octets en entree");
    session->texts().set(139, " Serie ");
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(test::shown_caption(child<QLabel>(window.get(), "L_PROFINET_NB_IN")->text()), "Octets en entree");
    EXPECT_EQ(child<QGroupBox>(window.get(), "GB_Serial")->title(), " Serie ");
}

TEST_F(CommWindowFixture, CollapsingTheFirstGroupMovesTheSecondUp) {
    open(9);
    auto window = show_window();
    auto* first = child<QGroupBox>(window.get(), "GB_PROFINET");
    auto* serial = child<QGroupBox>(window.get(), "GB_Serial");
    const int serial_top = serial->y();
    const int height = window->height();
    // Collapsing shrinks the group to 26 pixels, moves Serial up to 6 pixels below it and shrinks
    // the window by exactly the distance Serial moved; the collapse button and the rows inside are
    // hidden.
    child<QToolButton>(first, "Btn_Collapse")->click();
    EXPECT_EQ(first->height(), 26);
    EXPECT_EQ(serial->y(), first->y() + 26 + 6);
    EXPECT_EQ(window->height(), height - (serial_top - serial->y()));
    EXPECT_FALSE(entry(window.get(), "PROFINET_IP1")->isVisible());
    EXPECT_FALSE(child<QToolButton>(first, "Btn_Collapse")->isVisible());
    // Expand restores both the Serial position and the window height read before.
    child<QToolButton>(first, "Btn_Expand")->click();
    EXPECT_EQ(serial->y(), serial_top);
    EXPECT_EQ(window->height(), height);
    EXPECT_TRUE(entry(window.get(), "PROFINET_IP1")->isVisible());
}

TEST_F(CommWindowFixture, SnmpRowsFollowTheMapTypeVersionAndLevel) {
    open(16);
    auto window = show_window();
    const auto snmp_rows = [&] {
        std::vector<std::string> rows = visible_rows(window.get(), "GB_PROFINET");
        // The first six visible rows of the group are skipped, leaving the SNMP rows.
        return std::vector<std::string>(rows.begin() + 6, rows.end());  // after address, name, contact, location
    };
    EXPECT_EQ(child<QGroupBox>(window.get(), "GB_PROFINET")->title(), " SNMP ");
    EXPECT_EQ(list(window.get(), "SNMP_MapType")->currentText(), "Fixed Map");
    EXPECT_EQ(snmp_rows(), (std::vector<std::string>{"SNMP_MapType"}));
    const int fixed_height = window->height();

    // Map type index 1 adds three rows, each 25 pixels high, so the window grows by 75.
    list(window.get(), "SNMP_MapType")->setCurrentIndex(1);
    EXPECT_EQ(snmp_rows(),
              (std::vector<std::string>{"SNMP_MapType", "SNMP_VERSION", "SNMP_VER3_USER", "SNMP_VER3_SECURITY_LEVEL"}));
    EXPECT_EQ(window->height(), fixed_height + 3 * 25);
    // Security level index 2 with privacy mode 1 shows eight SNMP rows, the privacy hex check
    // among them.
    list(window.get(), "SNMP_VER3_SECURITY_LEVEL")->setCurrentIndex(2);
    list(window.get(), "SNMP_VER3_PRIVACY_MODE")->setCurrentIndex(1);
    EXPECT_EQ(snmp_rows().size(), 8u);
    QCheckBox* hex = check(window.get(), "SNMP_VER3_PRIVACY_HEX");
    EXPECT_TRUE(hex->isVisible());
    EXPECT_EQ(entry(window.get(), "SNMP_VER3_PRIVACY")->maxLength(), 16);
    // The hex check doubles the privacy password limit from 16 to 32 characters.
    hex->click();
    EXPECT_EQ(entry(window.get(), "SNMP_VER3_PRIVACY")->maxLength(), 32);
    retype(entry(window.get(), "SNMP_VER3_PRIVACY"), QString(20, 'a'));
    // Back to 16: the text typed is kept whole (the check says what is wrong).
    hex->click();
    EXPECT_EQ(entry(window.get(), "SNMP_VER3_PRIVACY")->text(), QString(20, 'a'));
    retype(entry(window.get(), "SNMP_VER3_AUTHORITY"), "secret12");
    retype(entry(window.get(), "SNMP_VER3_USER"), "operator");
    // With user and authority filled, OK is refused on the 20-character privacy password.
    EXPECT_EQ(press(window.get(), "Btn_OK"), "Error SNMP!! Privacy Password must have at max 16 characters");
    // Version index 0 hides every version 3 row, the hex check included.
    list(window.get(), "SNMP_VERSION")->setCurrentIndex(0);
    EXPECT_EQ(snmp_rows(), (std::vector<std::string>{"SNMP_MapType", "SNMP_VERSION"}));
    EXPECT_FALSE(hex->isVisible());
}

// SNMPv3 settings the converter cannot use are refused on OK, naming the
// field, and nothing is written.
TEST_F(CommWindowFixture, SnmpV3WithoutUserOrWithAShortKeyIsRefused) {
    open(15);
    auto window = show_window();
    // Version index 2 with security level 2 needs a user; while it is empty OK names the user even
    // though the privacy password is also short.
    list(window.get(), "SNMP_VERSION")->setCurrentIndex(2);
    list(window.get(), "SNMP_VER3_SECURITY_LEVEL")->setCurrentIndex(2);
    retype(entry(window.get(), "SNMP_VER3_AUTHORITY"), "authority");
    retype(entry(window.get(), "SNMP_VER3_PRIVACY"), "secret");
    // The file may not exist yet; "(none)" stands for that so the before and after texts can still
    // be compared.
    const auto file_text = [&] {
        return fs::exists(project / "ParGen.xml") ? test::read_file(project / "ParGen.xml") : std::string("(none)");
    };
    const std::string before = file_text();
    EXPECT_EQ(press(window.get(), "Btn_OK"),
              "Error SNMP!! User must not be empty when the Security Level uses authentication or privacy");
    retype(entry(window.get(), "SNMP_VER3_USER"), "operator");
    // "secret" has 6 characters, below the minimum of 8; "secret12" has exactly 8 and passes.
    EXPECT_EQ(press(window.get(), "Btn_OK"), "Error SNMP!! Privacy Password must have at least 8 characters");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(file_text(), before);
    retype(entry(window.get(), "SNMP_VER3_PRIVACY"), "secret12");
    EXPECT_EQ(press(window.get(), "Btn_OK"), "(no message)");
    EXPECT_NE(test::read_file(project / "ParGen.xml").find("<SNMP_VER3_USER>operator</SNMP_VER3_USER>"),
              std::string::npos);
}

TEST_F(CommWindowFixture, AnUnreadableFileIsToldOnceAndReplacedOnlyOnOk) {
    open(9);
    // The file lacks its closing tag, so it cannot be read.
    test::write_file(project / "ParGen.xml", "<Par_Gen><PROFINET_NB_IN>64</PROFINET_NB_IN>");
    std::unique_ptr<TFParGen> window;
    // The message comes while showing, so the showing itself runs under answer_during, with
    // qWait(50) giving a late box time to appear.
    const std::string told = answer_during([&] {
        window = show_window();
        QTest::qWait(50);
    });
    EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
    // The defaults are shown instead, 500 rather than the stored 64, and the unreadable file is
    // left as it was.
    EXPECT_EQ(entry(window.get(), "PROFINET_NB_IN")->text(), "500");
    EXPECT_EQ(test::read_file(project / "ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>64</PROFINET_NB_IN>");
    // Cancel asks nothing because the defaults were not edited, and still leaves the file alone.
    EXPECT_EQ(press(window.get(), "Btn_Cancel"), "(no message)");
    EXPECT_EQ(test::read_file(project / "ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>64</PROFINET_NB_IN>");

    const std::string again = answer_during([&] {
        window->show();
        QTest::qWait(50);
    });
    // A second showing reads the file again and tells the same message; only OK replaces the file
    // with the shown defaults.
    EXPECT_EQ(again, told);
    EXPECT_EQ(press(window.get(), "Btn_OK"), "(no message)");
    EXPECT_NE(test::read_file(project / "ParGen.xml").find("<PROFINET_NB_IN>500</PROFINET_NB_IN>"), std::string::npos);
}

TEST_F(CommWindowFixture, ALongerStoredTextIsNeverCut) {
    open(18);
    test::write_file(project / "ParGen.xml",
                     "<Par_Gen><PROFINET_NAME_STA>a-station-name-of-20</PROFINET_NAME_STA></Par_Gen>");
    auto window = show_window();
    // The stored name has 20 characters, and the field keeps it whole with a limit of 20.
    EXPECT_EQ(entry(window.get(), "PROFINET_NAME_STA")->text(), "a-station-name-of-20");
    EXPECT_EQ(entry(window.get(), "PROFINET_NAME_STA")->maxLength(), 20);
}

TEST_F(CommWindowFixture, AutomaticByteCountFollowsTheNetworkInNormalModeOnly) {
    open(10);
    // A network of two nodes, the first with variables of 2 and 3 bytes; the automatic count is
    // taken from this file.
    test::write_file(project / "M_Bus.xml",
                     "<M-Bus_Network><Nodo Descrizione=\"a\" ID_Primary=\"1\" Node_State=\"1\">"
                     "<Variabile Desc=\"x\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
                     "<Variabile Desc=\"y\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
                     "</Nodo><Nodo Descrizione=\"b\" ID_Primary=\"2\"/></M-Bus_Network>");
    auto window = show_window();
    QLineEdit* bytes_out = entry(window.get(), "PROFINET_NB_OUT");
    QCheckBox* automatic = check(window.get(), "PROFINET_AUTO_CALC_BYTE");
    auto* single = child<QRadioButton>(window.get(), "RB_Working_mode1");
    EXPECT_EQ(bytes_out->text(), "1439");

    // Single Slave Mode refuses the automatic count, and the other way round.
    EXPECT_EQ(answer_during([&] { single->click(); }), "(no message)");
    // Single Slave Mode is taken without complaint while automatic is off; checking automatic then
    // is refused and the check stays off.
    EXPECT_EQ(answer_during([&] { automatic->click(); }),
              "Error!! The Auto Calculation of Bytes Used can be used only in Normal Mode");
    EXPECT_FALSE(automatic->isChecked());
    child<QRadioButton>(window.get(), "RB_Working_mode0")->click();
    // Back in mode 0 the automatic count is accepted, computed as 13 from this network, and the
    // output count field is disabled.
    EXPECT_EQ(answer_during([&] { automatic->click(); }), "(no message)");
    EXPECT_EQ(bytes_out->text(), "13");
    EXPECT_FALSE(bytes_out->isEnabled());
    // With automatic on, Single Slave Mode is refused and its radio button stays unchecked.
    EXPECT_EQ(answer_during([&] { single->click(); }),
              "Error!! The Single Slave Mode can be enable only if The Auto Calculation of Bytes Used is disable");
    EXPECT_FALSE(single->isChecked());
    EXPECT_EQ(press(window.get(), "Btn_OK"), "(no message)");
    // OK writes the counted 13, followed by the automatic flag and Working_mode 0.
    EXPECT_NE(test::read_file(project / "ParGen.xml")
                  .find("<PROFINET_NB_OUT>13</PROFINET_NB_OUT>"
                        "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>"
                        "<Working_mode>0</Working_mode>"),
              std::string::npos);

    // Loading counts again: the network has grown since.
    test::write_file(project / "M_Bus.xml",
                     "<M-Bus_Network><Nodo Descrizione=\"a\" ID_Primary=\"1\">"
                     "<Variabile Desc=\"x\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
                     "</Nodo></M-Bus_Network>");
    // Showing again counts anew from the one-node file, giving 8, and that recount is not an edit.
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(bytes_out->text(), "8");
    EXPECT_FALSE(window->Is_Change());
    // Unchecking automatic hands the count back to the user by enabling the field.
    automatic->click();
    EXPECT_TRUE(bytes_out->isEnabled());
}

// Every variant's window against the layout core computes: the same rows
// shown, and no control over a label or past the group's edge.
TEST_F(CommWindowFixture, EveryVariantLaysOutItsRowsWithoutOverlap) {
    test::test_application();
    // Only product codes with variant parameters are laid out; each gets its own session on the
    // shared home, without a configuration created.
    for (const int code : app::product_codes()) {
        if (params::variant_parameters(code) == nullptr) continue;
        app::Session variant_session(code, home.path());
        TFParGen window(variant_session);
        window.show();
        QApplication::processEvents();
        // The expected layout is comm_window_geometry applied to the window's loaded values with
        // an empty second argument.
        const params::CommWindowGeometry expected = params::comm_window_geometry(window.values(), {});
        int bottom = 0;
        for (const params::GroupGeometry& group : expected.groups) {
            auto* box = child<QGroupBox>(&window, std::string(params::group_name(group.box)).c_str());
            ASSERT_NE(box, nullptr) << code;
            EXPECT_TRUE(box->isVisible()) << code;
            std::vector<std::string> shown;
            for (const params::RowGeometry& row : group.rows)
                if (row.visible) shown.push_back(std::string(row.row->key));
            EXPECT_EQ(visible_rows(&window, std::string(params::group_name(group.box)).c_str()), shown) << code;
            // bottom ends as the lower edge of the last group, which must stay above the OK
            // button.
            bottom = box->geometry().bottom();
            for (QObject* object : box->children()) {
                auto* holder = qobject_cast<QWidget*>(object);
                if (!holder || !holder->objectName().startsWith("Row_") || !holder->isVisible()) continue;
                // Texts at the size they need; no two parts of a row meet.
                std::vector<std::pair<QRect, std::string>> parts;
                for (QWidget* part : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Hidden parts and L_Dot parts are not checked.
                    if (!part->isVisible() || part->objectName() == "L_Dot") continue;
                    // Each part must end at least 4 pixels inside the group's right edge.
                    EXPECT_LE(part->geometry().right(), box->width() - 4)
                        << code << " " << part->objectName().toStdString();
                    // Labels and check boxes are measured at their size hint from their position,
                    // so text that needs more room than its widget got still counts; other parts
                    // use their geometry.
                    const bool text = qobject_cast<QLabel*>(part) || qobject_cast<QCheckBox*>(part);
                    parts.emplace_back(text ? QRect(part->pos(), part->sizeHint()) : part->geometry(),
                                       part->objectName().toStdString());
                }
                // Every pair of parts in a row is tested, naming both on failure.
                for (std::size_t a = 0; a < parts.size(); ++a)
                    for (std::size_t b = a + 1; b < parts.size(); ++b)
                        EXPECT_FALSE(parts[a].first.intersects(parts[b].first))
                            << code << " " << parts[a].second << " meets " << parts[b].second;
            }
        }
        EXPECT_LT(bottom, child<QPushButton>(&window, "Btn_OK")->y()) << code;
        // The window height must equal the computed client height.
        EXPECT_EQ(window.height(), expected.client_height) << code;
    }
}

TEST_F(CommWindowFixture, TheMainWindowsStepOpensItAndFollowsTheMapTypeAfterOk) {
    open(18);
    TFBraidoreFirmWare main(*session);
    main.show();
    QApplication::processEvents();
    QPushButton* mib = main.step_button(app::Step::SnmpMib);
    ASSERT_NE(mib, nullptr);
    EXPECT_TRUE(mib->isEnabled());
    bool opened = false;
    // The handler runs when the step opens the window as a modal: it sets map type index 0 and
    // presses OK inside it.
    test::on_next_modal([&](QWidget* modal) {
        auto* window = qobject_cast<TFParGen*>(modal);
        if (window == nullptr) return;
        opened = true;
        list(window, "SNMP_MapType")->setCurrentIndex(0);
        child<QPushButton>(window, "Btn_OK")->click();
    });
    // Once the step returns, the file holds map type 0 and the main window has disabled the MIB
    // step.
    main.step_button(app::Step::PrmGen)->click();
    EXPECT_TRUE(opened);
    EXPECT_NE(test::read_file(project / "ParGen.xml").find("<SNMP_MapType>0</SNMP_MapType>"), std::string::npos);
    EXPECT_FALSE(mib->isEnabled());
}


// Shows the window as the active one, which the keyboard goes to.
bool show_active(QWidget* window) {
    // Activation is awaited because key events reach only the active window; the result says
    // whether it became active in time.
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

TEST_F(CommWindowFixture, TypingGoesIntoTheFirstFieldFromTheStart) {
    test::test_application();
    for (const int code : {9, 4, 18, 21}) {
        SCOPED_TRACE(code);
        // Each product code gets its own scratch directory and session.
        test::ScratchDir program;
        app::Session own(code, program.path());
        ASSERT_TRUE(own.create_configuration("Plant1"));
        TFParGen window(own);
        ASSERT_TRUE(show_active(&window));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The focus must not start on a push or tool button; a check box is a QAbstractButton too
        // but is allowed.
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(focused) && !qobject_cast<QCheckBox*>(focused))
            << focused->objectName().toStdString();
        // The first control the Tab order reaches that is no button.
        QWidget* first = window.nextInFocusChain();
        // The walk skips hidden, disabled and non-Tab widgets and push and tool buttons; if none
        // qualifies it comes back to the window and the comparison fails.
        while (first != &window && (!first->isVisible() || !first->isEnabled() ||
                                    (first->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
                                    qobject_cast<QPushButton*>(first) || qobject_cast<QToolButton*>(first)))
            first = first->nextInFocusChain();
        EXPECT_EQ(focused, first);
    }
}

TEST_F(CommWindowFixture, AListThatShowsRowsKeepsTheFocus) {
    open(18);
    TFParGen window(*session);
    ASSERT_TRUE(show_active(&window));
    // Map type index 1 and the last version make the security level list visible.
    list(&window, "SNMP_MapType")->setCurrentIndex(1);
    QComboBox* level = list(&window, "SNMP_VER3_SECURITY_LEVEL");
    list(&window, "SNMP_VERSION")->setCurrentIndex(list(&window, "SNMP_VERSION")->count() - 1);
    ASSERT_TRUE(level->isVisible());
    level->setCurrentIndex(0);
    level->setFocus(Qt::TabFocusReason);
    const int height = window.height();
    // Each Down changes the level, to index 1 and then 2, and shows rows, yet the focus must stay
    // on the list.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), level) << "Down " << press;
        EXPECT_EQ(level->currentIndex(), press);
    }
    EXPECT_GT(window.height(), height);  // the rows it shows came
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CommWindowFixture, ALimitedFieldTakesNoMoreThanItKeeps) {
    open(21);
    auto window = show_window();
    for (const char* key : {"SNMP_Contact", "SNMP_Location"}) {
        QLineEdit* field = entry(window.get(), key);
        ASSERT_NE(field, nullptr) << key;
        // Twenty characters typed into each field keep only 16, the field's limit.
        retype(field, QString(20, 'c'));
        EXPECT_EQ(field->text(), QString(16, 'c')) << key;
    }
}

}  // namespace
}  // namespace braidor::ui
