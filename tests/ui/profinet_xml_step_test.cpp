/*
 * Tests the PROFINET XML step, which asks for a user part in a file-name window, composes the file
 * name from two fixed parts around it, and then asks a save dialog for the folder. The save dialog
 * is injected through set_save_dialog, so each test sees the request the step builds and chooses
 * what the dialog returns. The first test drives the step from the main window's button and covers
 * writing the file, the overwrite question and cancelling. The second builds the step alone with a
 * given date and checks the window's labels, a refused user part and a cancelled save dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "descriptors/profinet_file_name_dialog.h"
#include "descriptors/profinet_xml_step.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct ProfinetXmlStepFixture : ::testing::Test {
    // The comma operator calls test_application first, so the application exists before the
    // session is built, and then passes 9 as the session's first argument.
    ProfinetXmlStepFixture() : session((test::test_application(), 9), home.path()) {
        // The configuration folder made here is the folder the step offers to the save dialog.
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    test::ScratchDir home;
    test::ScratchDir elsewhere;
    app::Session session;
};

// Types the user part into the file-name window and clicks one of its buttons.
void answer_file_name(const QString& user_part, const char* button, std::function<void()> then = {}) {
    // The lambda captures by value because it runs only when the next modal window opens, after
    // this function has returned and its parameters are gone.
    test::on_next_modal([=](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "TFProfinetFileName");
        child<QLineEdit>(modal, "E_User_Part")->setText(user_part);
        // Runs before the click, so a handler for any message box that the click raises is already
        // waiting when that box opens.
        if (then) then();
        child<QPushButton>(modal, button)->click();
    });
}

TEST_F(ProfinetXmlStepFixture, WritesTheComposedNameIntoTheChosenFolder) {
    TFBraidoreFirmWare window(session);
    window.show();
    auto* step = window.findChild<ProfinetXmlStep*>("ProfinetXmlStep");
    ASSERT_NE(step, nullptr);
    SaveFileRequest asked;
    int dialogs = 0;
    step->set_save_dialog([&](QWidget*, const SaveFileRequest& request) -> std::optional<fs::path> {
        asked = request;
        ++dialogs;
        return elsewhere / "some other name.xml";
    });
    const std::string first = descriptors::gsdml_first_fixed_part(session.variant());
    const std::string second = child<QLabel>(step->file_name_window(), "L_Fixed_2")->text().toStdString();
    // The user part joins the fixed parts with an underscore: "line3" becomes first + "_line3" +
    // second.
    const std::string name = first + "_line3" + second;

    answer_file_name("line3", "Btn_OK");
    child<QPushButton>(&window, "Btn_PROFINET_XML")->click();
    EXPECT_EQ(asked.folder, session.configuration_path());
    EXPECT_EQ(asked.file_name, name);
    EXPECT_EQ(asked.filter, "PROFINET XML (*.xml) (" + name + ")");
    const fs::path written = elsewhere / name;
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(elsewhere / "some other name.xml"));
    EXPECT_NE(test::read_file(written).find("DeviceID=\"0x0080\""), std::string::npos);
    // The 14 is the length of "File written: ". Only that prefix and the path are compared,
    // because the note may go on after the path.
    EXPECT_EQ(test::file_written_note(&window).substr(0, 14 + written.string().size()),
              "File written: " + written.string());

    // Overwrite question: No keeps the file, Yes writes it again.
    test::write_file(written, "mine");
    test::MessageSeen question;
    // A user part of "_line3" reaches the same file as "line3", so the overwrite question is
    // raised and the leading underscore is not doubled.
    answer_file_name("_line3", "Btn_OK", [&] { test::answer_next_message(question, "No"); });
    child<QPushButton>(&window, "Btn_PROFINET_XML")->click();
    EXPECT_EQ(question.text, "File already exists! Do you want to overwrite the file?");
    EXPECT_EQ(test::read_file(written), "mine");
    question = {};
    answer_file_name("line3", "Btn_OK", [&] { test::answer_next_message(question, "Yes"); });
    child<QPushButton>(&window, "Btn_PROFINET_XML")->click();
    EXPECT_TRUE(question.seen);
    EXPECT_NE(test::read_file(written), "mine");

    // Cancel in the file-name window asks nothing more.
    answer_file_name("x", "Btn_Cancel");
    child<QPushButton>(&window, "Btn_PROFINET_XML")->click();
    // The first write, the "No" run and the "Yes" run each opened the save dialog, so the
    // overwrite question comes after that dialog. Cancel in the file-name window adds no fourth
    // call.
    EXPECT_EQ(dialogs, 3);
}

TEST_F(ProfinetXmlStepFixture, FileNameWindowShowsItsPartsAndRefusesAPath) {
    QWidget parent;
    // The date triple given here appears zero-padded in L_Fixed_2.
    ProfinetXmlStep step(session, &parent, {2024, 2, 3});
    // Returning nullopt behaves as Cancel in the save dialog.
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> { return std::nullopt; });
    TFProfinetFileName* names = step.file_name_window();
    EXPECT_EQ(names->windowTitle(), "PROFINET XML File Name");
    EXPECT_EQ(child<QLabel>(names, "L_Fixed_1")->text(), "GSDML-V2.31-Quorvane-GW-3130");
    EXPECT_EQ(child<QLabel>(names, "L_Fixed_2")->text(), "-20240203.xml");
    EXPECT_EQ(test::shown_caption(child<QLabel>(names, "L_User_Part")->text()), "User Part");

    test::MessageSeen refused;
    bool still_open = false;
    // OK with a path in the user part raises a message and leaves the file-name window open.
    // Cancel then closes the window, so step.run() returns.
    test::on_next_modal([&](QWidget* modal) {
        child<QLineEdit>(modal, "E_User_Part")->setText("../up");
        // Armed before the click, because the message box is modal and opens inside the click.
        test::answer_next_message(refused);
        child<QPushButton>(modal, "Btn_OK")->click();  // the message box is answered inside
        still_open = modal->isVisible();
        child<QPushButton>(modal, "Btn_Cancel")->click();
    });
    step.run();
    EXPECT_TRUE(refused.seen);
    // The refusal quotes the "/" character it rejects.
    EXPECT_NE(refused.text.find("\"/\""), std::string::npos) << refused.text;
    EXPECT_TRUE(still_open);

    // Cancel in the save dialog writes nothing.
    answer_file_name("", "Btn_OK");
    step.run();
    // With an empty user part no underscore is added: the fixed parts join directly as first +
    // second.
    EXPECT_EQ(names->composed_name(), "GSDML-V2.31-Quorvane-GW-3130-20240203.xml");
    EXPECT_FALSE(fs::exists(session.configuration_path() / names->composed_name()));
}

}  // namespace
}  // namespace braidor::ui
