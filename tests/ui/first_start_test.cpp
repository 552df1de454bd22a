// What a new user sees on the first start: window titles as the display
// shows them, captions with ampersands, one message per Enter, About texts
// that fit, and steps whose window is not there yet.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <vector>

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct FirstStart : ::testing::Test {
    // Creates the application before any test builds a widget.
    FirstStart() { test::test_application(); }
    test::ScratchDir home;
};

// Closes every message box that opens while it lives and keeps its text.
class MessageRecorder {
public:
    // Every 5 ms the timer looks at the active modal widget. It acts only on a visible QMessageBox
    // that has buttons: it keeps the box's text and clicks the first button. The timer keeps
    // firing inside the box's own event loop, so a box opened by a blocking call is still closed.
    MessageRecorder() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box->buttons().isEmpty()) return;
            texts_.push_back(box->text().toStdString());
            box->buttons().front()->click();
        });
        timer_.start(5);
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

// The text a button shows, as a screen reader reads it: the mnemonic marks
// that Qt draws as underlines are gone, "&&" is one ampersand.
std::string shown_caption(QAbstractButton* button) {
    // The accessible name is the caption a screen reader reads, with Qt's mnemonic marks removed
    // and "&&" shown as one ampersand.
    return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).toStdString();
}

TEST_F(FirstStart, WindowTitlesOnTheDisplayAreExactlyTheirTexts) {
#ifndef BRAIDOR_X11_TITLES
    GTEST_SKIP() << "built without xcb: the titles on an X11 display are not checked";
#else
    const QString xvfb_run = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb_run.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed: the titles on an X11 display are not checked";
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    probe.setProcessEnvironment(environment);
    // Runs the probe program named by BRAIDOR_X11_TITLES under "xvfb-run -a" with product 9 on the
    // xcb platform. Each line it prints is a class name and a title separated by a tab.
    probe.start(xvfb_run, {"-a", BRAIDOR_X11_TITLES, "--product", "9"});
    ASSERT_TRUE(probe.waitForFinished(60000)) << "the X11 probe did not end";
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    ASSERT_EQ(probe.exitCode(), 0) << output.toStdString() << probe.readAllStandardError().toStdString();
    std::map<std::string, std::string> titles;
    // section('\t', 0, 0) gives the class name, and section('\t', 1) gives everything after the
    // first tab. This keeps the title whole, including any trailing space.
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts))
        titles[line.section('\t', 0, 0).toStdString()] = line.section('\t', 1).toStdString();
    // The main window's expected title ends with a space, and the map comparison checks that
    // exactly.
    const std::map<std::string, std::string> expected = {
        {"TFBraidoreFirmWare", "Quorvane - Braidor TK-3130 - PROFINET / Serial "},
        {"TFNew_Project", "Create New Configuration"},
        {"QMessageBox", "TK-3130"},
        {"TFOpenConf", "Open Configuration"},
        {"TFAbout", "About"},
    };
    EXPECT_EQ(titles, expected) << output.toStdString();
#endif
}

TEST_F(FirstStart, AmpersandsInCaptionsShowAsOneAmpersandWithoutMnemonic) {
    fs::create_directories(home / "LANGUAGE");
    // Replaces the language strings with texts that contain "&&", which must show as one literal
    // ampersand.
    test::write_file(home / "LANGUAGE" / "English.lng", "STR0000 = R&&D\nSTR0019 = R&&D Setup\n");
    for (const int product_code : {10, 21}) {
        SCOPED_TRACE(product_code);
        app::Session session(product_code, home.path());
        TFBraidoreFirmWare window(session);
        window.show();
        auto* scan = child<QPushButton>(&window, "Btn_ScanDecode");
        EXPECT_EQ(shown_caption(scan), "Scan & Decode");
        // The ampersand marks no mnemonic: the one the window gives is a letter of the caption.
        const QKeySequence mnemonic = QKeySequence::mnemonic(scan->text());
        // Either the caption has no mnemonic, or its mnemonic is one of the letters of SCAN
        // DECODE. An ampersand never becomes the mnemonic.
        EXPECT_TRUE(mnemonic.isEmpty() || QString("SCANDECODE").contains(QChar(mnemonic[0].key())))
            << scan->text().toStdString();
        EXPECT_EQ(shown_caption(child<QPushButton>(&window, "Btn_Prm_Gen")), "R&D Setup");
        auto* begin = child<QLabel>(&window, "L_Begin");
        // A label without a buddy draws its text as it stands, so "R&D" keeps its ampersand.
        ASSERT_EQ(begin->buddy(), nullptr);  // drawn literally, as its text stands
        EXPECT_EQ(begin->text(), "R&D");
    }
}

TEST_F(FirstStart, EnterOnARefusedNameShowsOneMessage) {
    app::Session session(9, home.path());
    ASSERT_TRUE(session.create_configuration("Plant1"));
    TFBraidoreFirmWare window(session);
    window.show();
    std::vector<std::string> messages;
    bool stayed_open = false;
    // Btn_New opens the name dialog as a modal window, which this callback receives. The recorder
    // exists only during the typing, so it catches just the messages that entering the existing
    // name "Plant1" produces.
    test::on_next_modal([&](QWidget* dialog) {
        MessageRecorder recorder;
        auto* name = child<QLineEdit>(dialog, "E_Name");
        QTest::keyClicks(name, "Plant1");
        QTest::keyClick(name, Qt::Key_Return);
        messages = recorder.texts();
        stayed_open = dialog->isVisible();
        child<QPushButton>(dialog, "Btn_Cancel")->click();
    });
    child<QPushButton>(&window, "Btn_New")->click();
    // Exactly one message, session text 44, and the dialog stays open for another name.
    EXPECT_EQ(messages, std::vector<std::string>{session.texts()[44]});
    EXPECT_TRUE(stayed_open);
}

TEST_F(FirstStart, AboutTextsAreNeverCutForAnyProductCode) {
    for (const int product_code : app::product_codes()) {
        SCOPED_TRACE(product_code);
        TFAbout about(app::variant_for(product_code));
        about.show();
        for (QLabel* label : about.findChildren<QLabel*>()) {
            // Hidden labels are skipped, and so are word-wrapped ones, which can shrink by
            // wrapping.
            if (label->isHidden() || label->wordWrap()) continue;
            // Only the part of the label inside the dialog's rectangle counts as visible. Its size
            // hint must fit in that width.
            const int visible = label->geometry().intersected(about.rect()).width();
            EXPECT_LE(label->sizeHint().width(), visible) << label->objectName().toStdString();
        }
        const QRect ok = child<QPushButton>(&about, "Btn_OK")->geometry();
        EXPECT_TRUE(about.rect().contains(ok));
        // Every product code gives the same height of 148 and a width of at least 406.
        EXPECT_EQ(about.height(), 148);
        EXPECT_GE(about.width(), 406);
    }
}

TEST_F(FirstStart, StepsWithoutTheirWindowSaySoUntilOneIsRegistered) {
    app::Session session(33, home.path());
    ASSERT_TRUE(session.create_configuration("Plant1"));
    TFBraidoreFirmWare window(session);
    window.show();
    // As before any window is registered, whichever are registered by now.
    for (const app::StepInfo& info : app::all_steps()) window.set_step_action(info.step, nullptr);
    int pressed = 0;
    std::vector<std::string> messages;
    {
        MessageRecorder recorder;
        for (const app::StepInfo& info : app::all_steps()) {
            // New and Open are skipped, and so are buttons this product hides. With product 33
            // that leaves exactly ten buttons.
            if (info.step == app::Step::New || info.step == app::Step::Open) continue;
            QPushButton* button = window.step_button(info.step);
            if (button == nullptr || button->isHidden()) continue;
            button->click();
            ++pressed;
        }
        messages = recorder.texts();
    }
    ASSERT_EQ(pressed, 10);
    ASSERT_EQ(messages.size(), 10u);
    // All ten messages are one identical line.
    for (const std::string& text : messages) {
        EXPECT_EQ(text, messages.front());
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
    EXPECT_NE(messages.front().find("not available"), std::string::npos) << messages.front();

    bool opened = false;
    // Once an action is registered for PdoCanopen, its button runs that action and shows no
    // message.
    window.set_step_action(app::Step::PdoCanopen, [&] { opened = true; });
    MessageRecorder recorder;
    window.step_button(app::Step::PdoCanopen)->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(recorder.texts().empty());
}

}  // namespace
}  // namespace braidor::ui
