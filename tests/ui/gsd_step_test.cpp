/*
 * Tests the GSD step, which writes a Generic Station Description for the open configuration. The
 * main window's "Btn_PROFIBUS_GSD" button runs the step, and its save dialog is replaced by a
 * lambda so the test picks the path or cancels. The fixture creates "Plant1" with product code 3,
 * and byte_counts writes the ParGen.xml that the step reads. The step needs that file before it
 * opens the dialog, checks the byte counts against their range, and after writing shows a note
 * naming the file.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QUrl>

#include "app/main_window.h"
#include "descriptors/gsd_check.h"
#include "descriptors/gsd_step.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct GsdStepFixture : ::testing::Test {
    // The comma expression starts the application before the Session is built. home is declared
    // first, so its path is ready.
    GsdStepFixture() : session((test::test_application(), 3), home.path()) {
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    // Writes a ParGen.xml holding only the PROFIBUS slave input and output byte counts, as given.
    void byte_counts(const std::string& in, const std::string& out) {
        test::write_file(session.configuration_path() / "ParGen.xml",
                         "<Par_Gen><PROFIBUS_SLAVE_NB_IN>" + in + "</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>" + out +
                             "</PROFIBUS_SLAVE_NB_OUT></Par_Gen>");
    }
    test::ScratchDir home;
    test::ScratchDir elsewhere;
    app::Session session;
};

TEST_F(GsdStepFixture, WritesTheChosenFileAfterTheOverwriteQuestion) {
    TFBraidoreFirmWare window(session);
    window.show();
    auto* step = window.findChild<GsdStep*>("GsdStep");
    ASSERT_NE(step, nullptr);
    SaveFileRequest asked;
    fs::path answer = elsewhere / "line3";
    int dialogs = 0;
    step->set_save_dialog([&](QWidget*, const SaveFileRequest& request) -> std::optional<fs::path> {
        asked = request;
        ++dialogs;
        if (answer.empty()) return std::nullopt;
        return answer;
    });
    QPushButton* button = child<QPushButton>(&window, "Btn_PROFIBUS_GSD");
    ASSERT_NE(button, nullptr);

    // No parameter file: the message, and no save dialog.
    test::MessageSeen message;
    test::answer_next_message(message);
    button->click();
    EXPECT_EQ(message.text, "Error! Please set the Set Communication Parameter before to create the GSD file");
    EXPECT_EQ(dialogs, 0);

    // A name without extension gets ".gsd".
    byte_counts("100", "64");
    button->click();
    // The dialog opens in the configuration folder, with the GSD filter and "gsd" as the default
    // suffix.
    EXPECT_EQ(asked.folder, session.configuration_path());
    EXPECT_EQ(asked.filter, "Generic Station Description (*.gsd)");
    EXPECT_EQ(asked.default_suffix, "gsd");
    // "line3" was chosen without an extension, so ".gsd" is appended. The note then gives the full
    // path on one line and a file URL of its folder on the next.
    const fs::path written = elsewhere / "line3.gsd";
    ASSERT_TRUE(fs::exists(written));
    // The file written is named in a note that links to its folder.
    EXPECT_EQ(test::file_written_note(&window),
              "File written: " + written.string() + "\n" +
                  QUrl::fromLocalFile(QString::fromStdString(elsewhere.path().string())).toString().toStdString());
    EXPECT_FALSE(fs::exists(elsewhere / "line3"));
    // This first output is kept so that the Yes rewrite can be compared with it byte for byte.
    const std::string first = test::read_file(written);
    EXPECT_NE(first.find("\r\nMax_Module=3\r\n"), std::string::npos);
    EXPECT_EQ(descriptors::gsd_problems(first), std::vector<std::string>{});

    // The file exists: No keeps it, Yes writes it again.
    test::write_file(written, "mine");
    message = {};
    test::answer_next_message(message, "No");
    // The note from the first write is closed. The "(no note)" result then shows that declining
    // the overwrite writes nothing and raises no note.
    child<QWidget>(&window, "FileWrittenNote")->close();
    button->click();
    EXPECT_EQ(test::file_written_note(&window), "(no note)");
    EXPECT_EQ(message.text, "File already exists! Do you want to overwrite the file?");
    EXPECT_EQ(test::read_file(written), "mine");
    message = {};
    test::answer_next_message(message, "Yes");
    button->click();
    EXPECT_TRUE(message.seen);
    // The rewrite reads the same ParGen.xml, so it matches the first file exactly.
    EXPECT_EQ(test::read_file(written), first);

    // A name ending in ".GSD" is used as it is; Cancel writes nothing.
    answer = elsewhere / "LINE4.GSD";
    button->click();
    EXPECT_TRUE(fs::exists(elsewhere / "LINE4.GSD"));
    // The upper-case ".GSD" counts as the extension, so no ".gsd" is appended after it.
    EXPECT_FALSE(fs::exists(elsewhere / "LINE4.GSD.gsd"));
    answer.clear();
    button->click();
    // There are five dialogs, one per click after ParGen.xml was written: line3, No, Yes,
    // LINE4.GSD and the cancelled one. The first click stopped before the dialog.
    EXPECT_EQ(dialogs, 5);
    // The folder holds only line3.gsd and LINE4.GSD. Cancel wrote nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 2);
}

TEST_F(GsdStepFixture, ByteCountsOutOfRangeAreReportedBeforeTheSaveDialog) {
    QWidget parent;
    GsdStep step(session, &parent);
    int dialogs = 0;
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        ++dialogs;
        return elsewhere / "x.gsd";
    });
    byte_counts("250", "0");
    test::MessageSeen message;
    test::answer_next_message(message);
    step.run();
    // An input count of 250 is above 244, so the step reports it and stops before the save dialog.
    EXPECT_EQ(message.text, "Error PROFIBUS Slave!! Number Byte IN must be between 0 and 244");
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(elsewhere / "x.gsd"));

    // A folder that cannot be written to is reported too.
    byte_counts("1", "1");
    step.set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        // The "missing" subfolder is never created, so writing fails. The test asserts only that
        // some message text appears.
        return elsewhere / "missing" / "x.gsd";
    });
    message = {};
    test::answer_next_message(message);
    step.run();
    EXPECT_TRUE(message.seen);
    EXPECT_FALSE(message.text.empty());
}

}  // namespace
}  // namespace braidor::ui
