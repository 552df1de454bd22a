/*
 * Drives the TFSoftOptions options window offscreen and checks four things: which tabs each
 * product code shows, how the internet and update boxes enable one another, how the language list
 * is paged and switched, and how the update check behaves. LoopbackVersionServer answers HTTP on a
 * free local port, or stays silent, and closed_address gives a port that refuses connections;
 * together they give the version check its four outcomes. Each test builds a Session on a scratch
 * home. The window takes its boxes from session.settings() when shown and writes them back only on
 * OK. The last test reaches the window through the main window's Btn_Opz and follows its
 * Timer_Update.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/soft_options_window.h"
#include "app/version_checker.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
using test::child;

// A version server on loopback: answers every GET with `body`, or keeps the
// connection open without a word when `silent`.
class LoopbackVersionServer {
public:
    explicit LoopbackVersionServer(std::string body, bool silent = false) : body_(std::move(body)), silent_(silent) {
        // Port 0 lets the system pick a free port; address() reads it back through serverPort().
        server_.listen(QHostAddress::LocalHost, 0);
        // server_ is the context object, so the handler goes away with the server. The while loop
        // drains every pending connection.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // request_ collects bytes from all sockets and all chunks. A reply is written
                    // only once the blank line that ends the headers has arrived.
                    request_ += socket->readAll().toStdString();
                    if (silent_ || request_.find("\r\n\r\n") == std::string::npos) return;
                    // The reply is HTTP/1.0 with no Content-Length, so closing the connection is
                    // what marks the end of the body.
                    socket->write(("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body_).c_str());
                    socket->disconnectFromHost();
                });
            }
        });
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    const std::string& request() const { return request_; }

private:
    QTcpServer server_;
    std::string body_;
    bool silent_;
    std::string request_;
};

// An address where nothing listens.
std::string closed_address() {
    // A free port is bound and then released, so a connection to it is refused instead of left
    // hanging.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const auto port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port);
}

struct SoftOptionsFixture : ::testing::Test {
    SoftOptionsFixture() { test::test_application(); }
    test::ScratchDir home;
};

TEST_F(SoftOptionsFixture, TabsFollowTheProductCode) {
    struct Case {
        int code;
        bool connection, advanced, settings;
    };
    // Tab 0 always shows. Tab 1 is hidden for code 2004, tab 2 shows only for code 4, whose
    // advance_functions is also non-null, and tab 3 shows only for code 15.
    for (const Case c : {Case{9, true, false, false}, Case{4, true, true, false}, Case{2004, false, false, false},
                         Case{15, true, false, true}}) {
        app::Session session(c.code, home.path());
        TFSoftOptions window(session);
        window.show();
        EXPECT_EQ(window.size(), QSize(509, 373));
        auto* tabs = child<QTabWidget>(&window, "PC_Options");
        EXPECT_TRUE(tabs->isTabVisible(0));
        EXPECT_EQ(tabs->isTabVisible(1), c.connection) << c.code;
        EXPECT_EQ(tabs->isTabVisible(2), c.advanced) << c.code;
        EXPECT_EQ(tabs->isTabVisible(3), c.settings) << c.code;
        EXPECT_EQ(window.advance_functions() != nullptr, c.advanced);
    }
}

TEST_F(SoftOptionsFixture, UpdateBoxesFollowInternetAccessAndOkCommits) {
    app::Session session(9, home.path());
    TFSoftOptions window(session);
    window.show();
    auto* internet = child<QCheckBox>(&window, "CB_En_Con");
    auto* update = child<QCheckBox>(&window, "CB_Update");
    auto* check = child<QPushButton>(&window, "Btn_Check_Update");
    EXPECT_FALSE(internet->isChecked());
    // CB_Update is enabled only while CB_En_Con is ticked. Btn_Check_Update needs both boxes
    // ticked, and unticking internet disables both again.
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    internet->click();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    update->click();
    EXPECT_TRUE(check->isEnabled());
    internet->click();
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(check->isEnabled());

    internet->click();
    // Cancel discards the ticked box, so the setting stays false, and the next show reloads the
    // boxes from the settings.
    child<QPushButton>(&window, "Btn_Cancel")->click();
    EXPECT_FALSE(session.settings().enable_internet);
    window.show();
    EXPECT_FALSE(child<QCheckBox>(&window, "CB_En_Con")->isChecked());  // each showing starts from the settings
    EXPECT_FALSE(update->isChecked());
    internet->click();
    update->click();
    child<QPushButton>(&window, "Btn_OK")->click();
    EXPECT_TRUE(session.settings().enable_internet);
    EXPECT_TRUE(session.settings().enable_update);
}

TEST_F(SoftOptionsFixture, SevenLanguagesOnTwoPagesAndASwitchUntilCancel) {
    std::filesystem::create_directories(home / "LANGUAGE");
    for (const char* name : {"Deutsch", "English", "Espanol", "Francais", "Italiano", "Portugues", "Svenska"})
        test::write_file(home / "LANGUAGE" / (std::string(name) + ".lng"), "STR0001 = x\n");
    test::write_file(home / "LANGUAGE" / "Svenska.lng", "STR0051 = Programinstallningar\nSTR0017 = Ny\n");
    app::Session session(9, home.path());
    // The options window is taken from the main window so that the language switch can be seen on
    // the main window's step button.
    TFBraidoreFirmWare main(session);
    TFSoftOptions& window = *main.soft_options();
    window.show();
    EXPECT_EQ(child<QLabel>(&window, "L_Page_Lang")->text(), "Page 1 / 2");
    // The sixth name in order, Portugues, sits on L_L6; the seventh, Svenska, is alone on page 2
    // in L_L1.
    EXPECT_EQ(child<QLabel>(&window, "L_L6")->text(), "Portugues");
    EXPECT_FALSE(child<QPushButton>(&window, "Btn_Prev")->isVisible());
    child<QPushButton>(&window, "Btn_Next")->click();
    EXPECT_EQ(child<QLabel>(&window, "L_Page_Lang")->text(), "Page 2 / 2");
    EXPECT_TRUE(child<QLabel>(&window, "L_L1")->isVisible());
    EXPECT_FALSE(child<QLabel>(&window, "L_L2")->isVisible());
    EXPECT_FALSE(child<QPushButton>(&window, "Btn_Next")->isVisible());
    EXPECT_TRUE(child<QPushButton>(&window, "Btn_Prev")->isVisible());

    test::MessageSeen asked;
    test::answer_next_message(asked, "Yes");
    QTest::mouseClick(child<QLabel>(&window, "L_L1"), Qt::LeftButton);
    EXPECT_EQ(asked.text, "Do you want to change the Language from English to Svenska?");
    // Once the switch is confirmed, the new texts show at once, both here and on the main window.
    EXPECT_EQ(window.windowTitle(), "Programinstallningar");  // every window shows the new texts at once
    EXPECT_EQ(test::shown_caption(main.step_button(app::Step::New)->text()), "Ny");
    EXPECT_EQ(child<QLabel>(&window, "L_Sel_Lang")->text(), "Selected Language : Svenska");
    child<QPushButton>(&window, "Btn_Cancel")->click();
    // Cancel keeps English in the settings, but the texts already shown stay in Svenska.
    EXPECT_EQ(session.settings().language, "English");  // the next start keeps the old language
    EXPECT_EQ(window.windowTitle(), "Programinstallningar");
}

struct CheckCase {
    const char* name;
    std::string server;
    const char* shown;  // the start of what LL_Check_Update shows
    bool link;
};

TEST_F(SoftOptionsFixture, CheckAgainstALoopbackServer) {
    LoopbackVersionServer newer("VER. 1.102");
    // The trailing CRLF after the version still has to count as no update.
    LoopbackVersionServer same("VER. 1.101\r\n");
    LoopbackVersionServer silent("", true);
    const CheckCase cases[] = {
        {"newer", newer.address(), "New Version Available. Click Here for more Details", true},
        {"same", same.address(), "No Update Available", false},
        {"never answers", silent.address(), "No Update Available (the update server did not answer", false},
        {"down", closed_address(), "No Update Available (the update server cannot be reached", false},
    };
    app::Session session(9, home.path());
    session.settings().enable_internet = true;
    session.settings().enable_update = true;
    TFSoftOptions window(session);
    // The silent server is given up after 700 ms, which keeps each case well under the 5000 ms
    // wait below.
    window.version_checker().set_timeout_ms(700);
    window.show();
    child<QTabWidget>(&window, "PC_Options")->setCurrentIndex(1);
    auto* shown = child<QLabel>(&window, "LL_Check_Update");
    for (const CheckCase& c : cases) {
        session.settings().update_server = c.server;
        QElapsedTimer clock;
        clock.start();
        child<QPushButton>(&window, "Btn_Check_Update")->click();
        // The click has to return within 300 ms, well under the 700 ms timeout, so the request
        // cannot block the click.
        EXPECT_LT(clock.elapsed(), 300) << c.name;  // the click returns at once
        // The window keeps working while the server is asked.
        auto* jump = child<QCheckBox>(&window, "CB_En_Con");
        // Two clicks while the request runs leave the box ticked, which shows that events are
        // still handled.
        jump->click();
        jump->click();
        EXPECT_TRUE(jump->isChecked()) << c.name;
        // The check button is enabled again when the check has finished, whatever its outcome.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(&window, "Btn_Check_Update")->isEnabled(), 5000);
        EXPECT_TRUE(shown->isVisible()) << c.name;
        const std::string text = shown->text().toStdString();
        EXPECT_NE(text.find(c.shown), std::string::npos) << c.name << ": " << text;
        // Only a newer version adds a link, and that link is built from the server address.
        EXPECT_EQ(text.find("href=\"" + c.server + "/home/download/#GW-3130\"") != std::string::npos, c.link)
            << c.name << ": " << text;
    }
    // Only the newer server's accumulated request is checked, for the query path and the Accept
    // header.
    EXPECT_NE(newer.request().find("GET /home/download/GetversionSW.asp?nomesw=TK-3130 "), std::string::npos);
    EXPECT_NE(newer.request().find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
              std::string::npos);
}

TEST_F(SoftOptionsFixture, MainWindowTimerRunsOnlyWhileAllowedAndShowsANewVersion) {
    LoopbackVersionServer newer("VER. 1.200");
    app::Session session(9, home.path());
    session.settings().update_server = newer.address();
    TFBraidoreFirmWare main(session);
    auto* timer = main.findChild<QTimer*>("Timer_Update");
    EXPECT_FALSE(timer->isActive());
    // The timer is stopped at start, with a 60000 ms (one minute) interval.
    EXPECT_EQ(timer->interval(), 60000);

    TFSoftOptions& options = *main.soft_options();
    // Btn_Opz opens the options modally, so this handler ticks both boxes and presses OK; only
    // then does click() return.
    test::on_next_modal([&](QWidget*) {
        child<QCheckBox>(&options, "CB_En_Con")->click();
        child<QCheckBox>(&options, "CB_Update")->click();
        child<QPushButton>(&options, "Btn_OK")->click();
    });
    child<QAbstractButton>(&main, "Btn_Opz")->click();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(app::read_settings(home / "Braidor.xml").enable_update);  // OK writes the settings file

    main.show();
    // A 10 ms interval makes the first check fire at once.
    timer->setInterval(10);
    timer->start();
    auto* link = child<QLabel>(&main, "LL_Update");
    QTRY_VERIFY_WITH_TIMEOUT(link->isVisible(), 5000);
    EXPECT_NE(link->text().toStdString().find("New Version Available. Click Here for more Details"), std::string::npos);
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 2000);
    // Once a newer version is shown, the timer runs on at 7200000 ms, which is two hours.
    EXPECT_EQ(timer->interval(), 7200000);

    test::on_next_modal([&](QWidget*) {
        // Unticking internet and pressing OK stops the timer.
        child<QCheckBox>(&options, "CB_En_Con")->click();
        child<QPushButton>(&options, "Btn_OK")->click();
    });
    child<QAbstractButton>(&main, "Btn_Opz")->click();
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace braidor::ui
