// The main window's description-file steps (EDS, GSD, MIB) are one mechanism
// over a row per kind of file; these tests are one table of cases over the
// kinds.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QUrl>

#include <functional>

#include "app/main_window.h"
#include "descriptors/eds_check.h"
#include "descriptors/eds_step.h"
#include "descriptors/gsd_check.h"
#include "descriptors/gsd_step.h"
#include "descriptors/mib_step.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

using Prepare = std::function<void(const fs::path& project)>;

// Each StepKind is one row of the case table: how to find or build the step, what its save dialog
// should request, the expected messages, and pairs of inputs and checks for valid and refused
// input.
struct StepKind {
    const char* name;
    int product_code;
    const char* object_name;
    const char* button;
    // make builds the step on its own under any parent. The refusal test uses it to run a step
    // without a main window.
    std::function<DescriptionFileStep*(app::Session&, QWidget*)> make;
    const char* filter;
    const char* suffix;
    const char* base_name;     // chosen without a suffix
    const char* upper_name;    // chosen with the suffix in capitals
    const char* overwrite_question;
    // Without any input: the message shown instead of the save dialog ("" where the step writes anyway).
    const char* without_input;
    // valid writes input the step accepts into the project folder; invalid writes input it must
    // refuse.
    Prepare valid;
    std::function<void(const std::string& file)> check_written;
    // After "Yes" to the overwrite question: the file written again.
    std::function<void(const std::string& rewritten, const std::string& first)> check_rewritten;
    Prepare invalid;
    std::function<void(const std::string& message)> check_refusal;
};

// Test names and failures show the kind by its name.
void PrintTo(const StepKind& kind, std::ostream* out) { *out << kind.name; }

// A single receive PDO row with the given Dimension: "2" is accepted, while "9" is outside the
// allowed 1 to 8.
void write_pdo(const fs::path& project, const std::string& dimension) {
    test::write_file(project / "PDO_CANopen.xml",
                     "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"513\" Dimension=\"" + dimension +
                         "\"/></Receive_PDO><Transmit_PDO/></EtherNetIP_to_SDO_CANopen>");
}

// These are the PROFIBUS slave input and output byte counts. 100 and 64 are accepted, but 250
// inputs exceed the limit of 244.
void write_byte_counts(const fs::path& project, const std::string& in, const std::string& out) {
    test::write_file(project / "ParGen.xml", "<Par_Gen><PROFIBUS_SLAVE_NB_IN>" + in +
                                                 "</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>" + out +
                                                 "</PROFIBUS_SLAVE_NB_OUT></Par_Gen>");
}

// A single enabled read row. Its description becomes the MIB object name, so "temp1" appears as
// "temp1 OBJECT-TYPE".
void write_snmp_table(const fs::path& project, const std::string& description) {
    test::write_file(project / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" "
                     "Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"" + description +
                         "\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
}

// There are three kinds: EDS under code 8, GSD under code 3 and MIB under code 16. Only GSD needs
// input before writing and says so. The refused MIB input is XML cut off before its closing tags.
const StepKind kKinds[] = {
    {"Eds", 8, "EdsStep", "Btn_CANopen_EDS",
     [](app::Session& s, QWidget* w) -> DescriptionFileStep* { return new EdsStep(s, w); },
     "Electronic Data Sheet (*.eds)", "eds", "node5", "NODE6.EDS",
     "File already exists! Do you want to overwrite the file?", "",
     [](const fs::path& p) { write_pdo(p, "2"); },
     [](const std::string& file) {
         EXPECT_NE(file.find("\r\nFileName=PROFINET_CANopen.eds\r\n"), std::string::npos);
         EXPECT_NE(file.find("\r\n[7000sub2]\r\nParameterName=b2\r\n"), std::string::npos);
         EXPECT_EQ(descriptors::eds_problems(file), std::vector<std::string>{});
     },
     [](const std::string& rewritten, const std::string&) {
         // The file carries the time it was written, so it is checked, not compared.
         EXPECT_EQ(descriptors::eds_problems(rewritten), std::vector<std::string>{});
         EXPECT_NE(rewritten.find("\r\nNrOfRXPDO=1\r\n"), std::string::npos);
     },
     [](const fs::path& p) { write_pdo(p, "9"); },
     [](const std::string& message) {
         EXPECT_EQ(message, "PDO_CANopen.xml: Error row 1!! [Receive PDO] Dimension must be between 1 and 8");
     }},
    {"Gsd", 3, "GsdStep", "Btn_PROFIBUS_GSD",
     [](app::Session& s, QWidget* w) -> DescriptionFileStep* { return new GsdStep(s, w); },
     "Generic Station Description (*.gsd)", "gsd", "line3", "LINE4.GSD",
     "File already exists! Do you want to overwrite the file?",
     "Error! Please set the Set Communication Parameter before to create the GSD file",
     [](const fs::path& p) { write_byte_counts(p, "100", "64"); },
     [](const std::string& file) {
         EXPECT_NE(file.find("\r\nMax_Module=3\r\n"), std::string::npos);
         EXPECT_EQ(descriptors::gsd_problems(file), std::vector<std::string>{});
     },
     [](const std::string& rewritten, const std::string& first) { EXPECT_EQ(rewritten, first); },
     [](const fs::path& p) { write_byte_counts(p, "250", "0"); },
     [](const std::string& message) {
         EXPECT_EQ(message, "Error PROFIBUS Slave!! Number Byte IN must be between 0 and 244");
     }},
    {"Mib", 16, "MibStep", "Btn_SNMP_MIB",
     [](app::Session& s, QWidget* w) -> DescriptionFileStep* { return new MibStep(s, w); },
     "Management Information Base (*.mib)", "mib", "plant1", "PLANT2.MIB",
     "File already exists. Do you want to overwrite?", "",
     [](const fs::path& p) { write_snmp_table(p, "temp1"); },
     [](const std::string& file) {
         EXPECT_EQ(file.rfind("GATEWAY DEFINITIONS ::= BEGIN\r\n", 0), 0u);
         EXPECT_NE(file.find("\r\ntemp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION "
                             "\"temp1\" ::= { bufferinval 1 }\r\n"),
                   std::string::npos);
     },
     [](const std::string& rewritten, const std::string& first) { EXPECT_EQ(rewritten, first); },
     [](const fs::path& p) { test::write_file(p / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>"); },
     [](const std::string& message) { EXPECT_EQ(message.rfind("SNMP_Trap.xml: ", 0), 0u) << message; }},
};

struct DescriptionFileStepTest : ::testing::TestWithParam<StepKind> {
    // session is declared after home, so home exists when session is built. The comma operator
    // makes test_application run before the Session constructor.
    DescriptionFileStepTest() : session((test::test_application(), GetParam().product_code), home.path()) {
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    fs::path project() const { return session.configuration_path(); }
    test::ScratchDir home;
    test::ScratchDir elsewhere;
    app::Session session;
};

TEST_P(DescriptionFileStepTest, WritesTheChosenFileAfterTheOverwriteQuestion) {
    const StepKind& kind = GetParam();
    TFBraidoreFirmWare window(session);
    window.show();
    auto* step = window.findChild<DescriptionFileStep*>(kind.object_name);
    ASSERT_NE(step, nullptr);
    SaveFileRequest asked;
    fs::path answer = elsewhere / kind.base_name;
    int dialogs = 0;
    // The fake save dialog records the request and counts its calls. An empty answer stands for
    // Cancel and returns nullopt.
    step->set_save_dialog([&](QWidget*, const SaveFileRequest& request) -> std::optional<fs::path> {
        asked = request;
        ++dialogs;
        if (answer.empty()) return std::nullopt;
        return answer;
    });
    QPushButton* button = child<QPushButton>(&window, kind.button);
    ASSERT_NE(button, nullptr);

    // Without its input, a kind that needs one says so, and no save dialog opens.
    test::MessageSeen message;
    // An empty without_input string means the kind writes without input, so this part is skipped
    // for it.
    if (*kind.without_input) {
        test::answer_next_message(message);
        button->click();
        EXPECT_EQ(message.text, kind.without_input);
        EXPECT_EQ(dialogs, 0);
    }

    // A name without extension gets the kind's suffix.
    kind.valid(project());
    button->click();
    EXPECT_EQ(asked.folder, session.configuration_path());
    EXPECT_EQ(asked.filter, kind.filter);
    EXPECT_EQ(asked.default_suffix, kind.suffix);
    // base_name has no extension, so the step must add the kind's suffix, for example node5
    // becoming node5.eds.
    const fs::path written = elsewhere / (std::string(kind.base_name) + "." + kind.suffix);
    ASSERT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(elsewhere / kind.base_name));
    const std::string first = test::read_file(written);
    kind.check_written(first);
    // The file written is named in a note that links to its folder.
    EXPECT_EQ(test::file_written_note(&window),
              "File written: " + written.string() + "\n" +
                  QUrl::fromLocalFile(QString::fromStdString(elsewhere.path().string())).toString().toStdString());
    // The note is closed, so the next check of the note sees "(no note)" unless a new write opens
    // one.
    child<QWidget>(&window, "FileWrittenNote")->close();

    // The file exists: No keeps it, Yes writes it again.
    test::write_file(written, "mine");
    message = {};
    test::answer_next_message(message, "No");
    button->click();
    EXPECT_EQ(message.text, kind.overwrite_question);
    EXPECT_EQ(test::read_file(written), "mine");
    EXPECT_EQ(test::file_written_note(&window), "(no note)");
    message = {};
    test::answer_next_message(message, "Yes");
    button->click();
    EXPECT_TRUE(message.seen);
    kind.check_rewritten(test::read_file(written), first);

    // A name ending in the suffix in capitals is used as it is; Cancel writes nothing.
    answer = elsewhere / kind.upper_name;
    button->click();
    EXPECT_TRUE(fs::exists(elsewhere / kind.upper_name));
    EXPECT_FALSE(fs::exists(elsewhere / (std::string(kind.upper_name) + "." + kind.suffix)));
    answer.clear();
    button->click();
    // There are five dialogs: valid write, No, Yes, capitals and Cancel. The click without input
    // opens none.
    EXPECT_EQ(dialogs, 5);
    // Only the suffixed base name and the capitals name remain in elsewhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 2);
}

// The step is built under a bare QWidget. Refused input is reported before any dialog opens, so
// dialogs stays 0 and nothing is written.
TEST_P(DescriptionFileStepTest, RefusedInputIsReportedBeforeTheSaveDialog) {
    const StepKind& kind = GetParam();
    QWidget parent;
    DescriptionFileStep* step = kind.make(session, &parent);
    const fs::path refused = elsewhere / (std::string("x.") + kind.suffix);
    int dialogs = 0;
    step->set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        ++dialogs;
        return refused;
    });
    kind.invalid(project());
    test::MessageSeen message;
    test::answer_next_message(message);
    step->run();
    kind.check_refusal(message.text);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(refused));

    // A folder that cannot be written to is reported too.
    kind.valid(project());
    // The folder named "missing" is never created, so the write fails and a message must appear.
    step->set_save_dialog([&](QWidget*, const SaveFileRequest&) -> std::optional<fs::path> {
        return elsewhere / "missing" / (std::string("x.") + kind.suffix);
    });
    message = {};
    test::answer_next_message(message);
    step->run();
    EXPECT_TRUE(message.seen);
    EXPECT_FALSE(message.text.empty());
    EXPECT_EQ(test::file_written_note(&parent), "(no note)");  // a failed write has its box, no note
}

// Each instantiated test is named after its kind's name field, such as Eds, Gsd or Mib.
INSTANTIATE_TEST_SUITE_P(Kinds, DescriptionFileStepTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<StepKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace braidor::ui
