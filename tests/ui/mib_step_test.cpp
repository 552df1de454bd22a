/*
 * Tests the SNMP MIB step, which turns the configuration's SNMP_Trap.xml into a .mib module
 * through a save dialog injected with set_save_dialog. One test runs it through the main window's
 * Btn_SNMP_MIB button and the other runs a MibStep directly. The fixture writes a one-row trap
 * table on demand and keeps a second scratch folder for output, so the files written there can be
 * counted.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/main_window.h"
#include "descriptors/mib_step.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct MibStepFixture : ::testing::Test {
    MibStepFixture() : session((test::test_application(), 16), home.path()) {
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    // Writes a read table with one enabled row whose Description is the given text, and an empty
    // write table. The module names its object after that description.
    void snmp_table(const std::string& description) {
        test::write_file(session.configuration_path() / "SNMP_Trap.xml",
                         "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" "
                         "Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"" + description +
                             "\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    }
    test::ScratchDir home;
    test::ScratchDir elsewhere;
    app::Session session;
};

TEST_F(MibStepFixture, WritesTheChosenFileAfterTheOverwriteQuestion) {
    TFBraidoreFirmWare window(session);
    window.show();
    auto* step = window.findChild<MibStep*>("MibStep");
    ASSERT_NE(step, nullptr);
    SaveFileRequest asked;
    fs::path answer = elsewhere / "plant1";
    int dialogs = 0;
    // The dialog returns answer, or nullopt, which acts as Cancel, when answer is empty. dialogs
    // counts every call.
    step->set_save_dialog([&](QWidget*, const SaveFileRequest& request) -> std::optional<fs::path> {
        asked = request;
        ++dialogs;
        if (answer.empty()) return std::nullopt;
        return answer;
    });
    QPushButton* button = child<QPushButton>(&window, "Btn_SNMP_MIB");
    ASSERT_NE(button, nullptr);

    // A name without extension gets ".mib"; the table's row is in the module.
    snmp_table("temp1");
    button->click();
    EXPECT_EQ(asked.folder, session.configuration_path());
    EXPECT_EQ(asked.filter, "Management Information Base (*.mib)");
    EXPECT_EQ(asked.default_suffix, "mib");
    const fs::path written = elsewhere / "plant1.mib";
    ASSERT_TRUE(fs::exists(written));
    // A chosen name without an extension gets .mib, and no file is written under the bare name.
    EXPECT_FALSE(fs::exists(elsewhere / "plant1"));
    const std::string first = test::read_file(written);
    // rfind at position 0 checks that the module starts with this header.
    EXPECT_EQ(first.rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0), 0u);
    EXPECT_NE(first.find("\r\ntemp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "
                         "\"temp1\" ::= { bufferinval 1 }\r\n"),
              std::string::npos);

    // The file exists: No keeps it, Yes writes it again.
    test::write_file(written, "mine");
    test::MessageSeen message;
    test::answer_next_message(message, "No");
    // The save dialog is asked first, and the existing file then raises the overwrite question.
    button->click();
    EXPECT_EQ(message.text, "File already exists. Do you want to overwrite?");
    EXPECT_EQ(test::read_file(written), "mine");
    message = {};
    test::answer_next_message(message, "Yes");
    button->click();
    EXPECT_TRUE(message.seen);
    EXPECT_EQ(test::read_file(written), first);

    // A name ending in ".MIB" is used as it is; Cancel writes nothing.
    answer = elsewhere / "PLANT2.MIB";
    button->click();
    EXPECT_TRUE(fs::exists(elsewhere / "PLANT2.MIB"));
    answer.clear();
    button->click();
    // Each of the five clicks opens the dialog once: the first write, No, Yes, PLANT2.MIB and
    // Cancel. Only plant1.mib and PLANT2.MIB end up in the folder.
    EXPECT_EQ(dialogs, 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 2);
}

TEST_F(MibStepFixture, UnreadableTableIsReportedBeforeTheSaveDialog) {
    QWidget parent;
    MibStep step(session, &parent);
    int dialogs = 0;
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        ++dialogs;
        return elsewhere / "x.mib";
    });
    // The truncated XML cannot be parsed, so run() reports it, prefixed with the file name,
    // without asking for a path.
    test::write_file(session.configuration_path() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
    test::MessageSeen message;
    test::answer_next_message(message);
    step.run();
    EXPECT_EQ(message.text.rfind("SNMP_Trap.xml: ", 0), 0u) << message.text;
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(elsewhere / "x.mib"));

    // A folder that cannot be written to is reported too.
    snmp_table("temp1");
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        // A path inside a folder that does not exist cannot be written, and run() reports that in
        // a message.
        return elsewhere / "missing" / "x.mib";
    });
    message = {};
    test::answer_next_message(message);
    step.run();
    EXPECT_TRUE(message.seen);
    EXPECT_FALSE(message.text.empty());
}

}  // namespace
}  // namespace braidor::ui
