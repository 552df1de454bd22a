/*
 * Tests the EDS step, which writes an Electronic Data Sheet for the open configuration. The main
 * window's "Btn_CANopen_EDS" button runs the step, and its save dialog is replaced by a lambda so
 * the test picks the path or cancels. The fixture creates configuration "Plant1" with product code
 * 8 and writes a PDO_CANopen.xml holding one Receive PDO row whose Dimension each test sets. The
 * tests cover extension handling, the overwrite question, a table refused before the dialog opens,
 * and a folder that cannot be written to.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/main_window.h"
#include "descriptors/eds_check.h"
#include "descriptors/eds_step.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct EdsStepFixture : ::testing::Test {
    // The comma expression runs test_application() before the Session is built. Members start in
    // declaration order, so home already has its path when session uses it.
    EdsStepFixture() : session((test::test_application(), 8), home.path()) {
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    // Writes a whole new PDO_CANopen.xml with a single Receive_PDO row (COB-ID 513) and an empty
    // Transmit_PDO. The tests use "2" and "8", which are accepted, and "9", which is refused as
    // outside 1 to 8.
    void receive_pdo(const std::string& dimension) {
        test::write_file(session.configuration_path() / "PDO_CANopen.xml",
                         "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"513\" Dimension=\"" + dimension +
                             "\"/></Receive_PDO><Transmit_PDO/></EtherNetIP_to_SDO_CANopen>");
    }
    test::ScratchDir home;
    test::ScratchDir elsewhere;
    app::Session session;
};

TEST_F(EdsStepFixture, WritesTheChosenFileAfterTheOverwriteQuestion) {
    TFBraidoreFirmWare window(session);
    window.show();
    auto* step = window.findChild<EdsStep*>("EdsStep");
    ASSERT_NE(step, nullptr);
    SaveFileRequest asked;
    fs::path answer = elsewhere / "node5";
    int dialogs = 0;
    // The stub keeps the last request and counts its calls. Once answer is cleared it returns
    // nullopt, as Cancel would.
    step->set_save_dialog([&](QWidget*, const SaveFileRequest& request) -> std::optional<fs::path> {
        asked = request;
        ++dialogs;
        if (answer.empty()) return std::nullopt;
        return answer;
    });
    QPushButton* button = child<QPushButton>(&window, "Btn_CANopen_EDS");
    ASSERT_NE(button, nullptr);

    // A name without extension gets ".eds".
    receive_pdo("2");
    button->click();
    EXPECT_EQ(asked.folder, session.configuration_path());
    EXPECT_EQ(asked.filter, "Electronic Data Sheet (*.eds)");
    EXPECT_EQ(asked.default_suffix, "eds");
    // "node5" was chosen without an extension, so the step appends ".eds", and nothing is written
    // under the bare name.
    const fs::path written = elsewhere / "node5.eds";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(elsewhere / "node5"));
    const std::string first = test::read_file(written);
    EXPECT_NE(first.find("\r\nFileName=PROFINET_CANopen.eds\r\n"), std::string::npos);
    // The written text uses CRLF line ends. It must contain an entry produced by the row with
    // Dimension 2 and pass eds_problems with no findings.
    EXPECT_NE(first.find("\r\n[7000sub2]\r\nParameterName=b2\r\n"), std::string::npos);
    EXPECT_EQ(descriptors::eds_problems(first), std::vector<std::string>{});

    // The file exists: No keeps it, Yes writes it again.
    test::write_file(written, "mine");
    test::MessageSeen message;
    test::answer_next_message(message, "No");
    button->click();
    EXPECT_EQ(message.text, "File already exists! Do you want to overwrite the file?");
    EXPECT_EQ(test::read_file(written), "mine");
    message = {};
    test::answer_next_message(message, "Yes");
    button->click();
    EXPECT_TRUE(message.seen);
    EXPECT_EQ(descriptors::eds_problems(test::read_file(written)), std::vector<std::string>{});
    EXPECT_NE(test::read_file(written).find("\r\nNrOfRXPDO=1\r\n"), std::string::npos);

    // A name ending in ".EDS" is used as it is; Cancel writes nothing.
    answer = elsewhere / "NODE6.EDS";
    button->click();
    EXPECT_TRUE(fs::exists(elsewhere / "NODE6.EDS"));
    answer.clear();
    button->click();
    // There are five dialogs, one per click: node5, the No click, the Yes click, NODE6.EDS and the
    // cancelled one. The save dialog opens before the overwrite question.
    EXPECT_EQ(dialogs, 5);
    // The folder holds only node5.eds and NODE6.EDS. No second ".eds" was appended to NODE6.EDS,
    // and cancelling wrote nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 2);
}

TEST_F(EdsStepFixture, TablesTheNodeCannotDescribeAreReportedBeforeTheSaveDialog) {
    QWidget parent;
    EdsStep step(session, &parent);
    int dialogs = 0;
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        ++dialogs;
        return elsewhere / "x.eds";
    });
    receive_pdo("9");
    test::MessageSeen message;
    test::answer_next_message(message);
    step.run();
    EXPECT_EQ(message.text, "PDO_CANopen.xml: Error row 1!! [Receive PDO] Dimension must be between 1 and 8");
    // The Dimension of 9 is refused before the save dialog, so the stub never runs and no file
    // appears.
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(elsewhere / "x.eds"));

    // A folder that cannot be written to is reported too.
    receive_pdo("8");
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        // The "missing" subfolder is never created, so writing there fails. The test checks only
        // that some message appears.
        return elsewhere / "missing" / "x.eds";
    });
    message = {};
    test::answer_next_message(message);
    step.run();
    EXPECT_TRUE(message.seen);
    EXPECT_FALSE(message.text.empty());
}

}  // namespace
}  // namespace braidor::ui
