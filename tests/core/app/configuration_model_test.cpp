/*
 * Tests how a configuration folder records the product code that made it, and how that record
 * decides opening, listing and restoring configurations. The record is a small XML file, named by
 * kModelRecordName, inside the configuration folder. read_model_record reports it as missing,
 * recorded or unreadable. check_configuration_model and configuration_model decide from it whether
 * the running product code may use the folder, and record_model_if_missing writes it only when it
 * is absent. Session brings these together at creation, first save, start and model change, while
 * the last tests cover the folder stamp and the choice of model at start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/configuration_model.h"
#include "app/model_choice.h"
#include "app/session.h"
#include "app/settings.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {
namespace fs = std::filesystem;

// The refusal a configuration recorded for product code 10 gets when product code 9 checks it; the
// same text is expected wherever code 9 meets m1.
constexpr const char* kMBusMessage =
    "\"m1\" was made for TK-3102 (PROFINET / M-Bus); the configurator is set for TK-3130 (PROFINET / Serial).";

TEST(ConfigurationModel, NewConfigurationRecordsTheModelThatMadeIt) {
    test::ScratchDir home;
    Session session(10, home.path());
    // Creating a configuration records the running code 10 in its own model record.
    ASSERT_TRUE(session.create_configuration("m1"));
    const ModelRecord record = read_model_record(home / "PROJECTS" / "m1");
    EXPECT_EQ(record.state, ModelRecordState::recorded);
    EXPECT_EQ(record.product_code, 10);
    // A file of its own: the parameter file is not written by New.
    EXPECT_FALSE(fs::exists(home / "PROJECTS" / "m1" / "ParGen.xml"));
    EXPECT_TRUE(fs::exists(home / "PROJECTS" / "m1" / std::string(kModelRecordName)));

    // The recorded code opens the folder, and any other code gets the refusal above.
    EXPECT_TRUE(check_configuration_model(home / "PROJECTS" / "m1", 10));
    const Status other = check_configuration_model(home / "PROJECTS" / "m1", 9);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.message(), kMBusMessage);
}

TEST(ConfigurationModel, RecordsAreReadOrRefusedWithTheirProblem) {
    struct Case {
        // A null text means the record file is not written at all, which is a different case from
        // the empty text in the last row.
        const char* text;  // nullptr: no record
        ModelRecordState state;
        int product_code;
        bool opens_with_9;
    };
    // No record opens with any code. Spaces around the number are accepted. 99 is a code the
    // product table does not know, and 4294967305 is too large a number. A missing productcode
    // element, cut-off XML and an empty file all count as unreadable.
    const Case cases[] = {
        {nullptr, ModelRecordState::missing, -1, true},
        {"<Configuration_Model><productcode>9</productcode></Configuration_Model>", ModelRecordState::recorded, 9, true},
        {"<?xml version=\"1.0\"?><Configuration_Model><productcode> 2004 </productcode></Configuration_Model>",
         ModelRecordState::recorded, 2004, false},
        {"<Configuration_Model><productcode>99</productcode></Configuration_Model>", ModelRecordState::unreadable, -1,
         false},
        {"<Configuration_Model><productcode>4294967305</productcode></Configuration_Model>",
         ModelRecordState::unreadable, -1, false},
        {"<Configuration_Model><softwarecode>TK-3130</softwarecode></Configuration_Model>",
         ModelRecordState::unreadable, -1, false},
        {"<Configuration_Model><productcode>9", ModelRecordState::unreadable, -1, false},
        {"", ModelRecordState::unreadable, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        test::ScratchDir project;
        if (c.text) test::write_file(project / std::string(kModelRecordName), c.text);
        const ModelRecord record = read_model_record(project.path());
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(record.product_code, c.product_code);
        // A problem text is set exactly when the record is unreadable, and the refusal from
        // check_configuration_model carries it.
        EXPECT_EQ(record.state == ModelRecordState::unreadable, !record.problem.empty());
        EXPECT_EQ(check_configuration_model(project.path(), 9).ok(), c.opens_with_9);
        if (record.state == ModelRecordState::unreadable) {
            EXPECT_NE(check_configuration_model(project.path(), 9).message().find(record.problem), std::string::npos);
            EXPECT_EQ(configuration_model(project.path(), 9), std::nullopt);
            // An unreadable record is never replaced by a save.
            const std::string before = test::read_file(project / std::string(kModelRecordName));
            // Refusing to write keeps an unreadable record as it was for the user to see, instead
            // of overwriting it with the running code.
            EXPECT_FALSE(record_model_if_missing(project.path(), 9));
            EXPECT_EQ(test::read_file(project / std::string(kModelRecordName)), before);
        }
    }
}

// A folder with no record is taken to belong to the running model, whatever that is, until the
// first record_model call writes one.
TEST(ConfigurationModel, WithoutARecordTheRunningModelTakesItAndRecordsItAtTheFirstSave) {
    test::ScratchDir home;
    fs::create_directories(home / "PROJECTS" / "old" / "bin");
    const fs::path old = home / "PROJECTS" / "old";
    // With no record, the running code 4 is returned as the folder's model.
    EXPECT_EQ(configuration_model(old, 4), 4);
    EXPECT_TRUE(check_configuration_model(old, 4));
    EXPECT_TRUE(check_configuration_model(old, 10));

    Session session(4, home.path());
    session.activate("old");
    // Activating an unrecorded folder leaves it without a record; only record_model writes one.
    EXPECT_FALSE(fs::exists(old / std::string(kModelRecordName)));  // opening writes nothing
    ASSERT_TRUE(session.record_model());
    EXPECT_EQ(read_model_record(old).product_code, 4);
    // Once 4 is recorded, code 10 can no longer open the folder.
    EXPECT_FALSE(check_configuration_model(old, 10));

    // A recorded one stays as it is, of this model or another.
    const std::string recorded = test::read_file(old / std::string(kModelRecordName));
    // For the model already recorded this succeeds and writes nothing; for another model it fails.
    // In both cases the file is unchanged.
    EXPECT_TRUE(record_model_if_missing(old, 4));
    const Status other = record_model_if_missing(old, 10);
    EXPECT_FALSE(other);
    EXPECT_EQ(test::read_file(old / std::string(kModelRecordName)), recorded);
}

TEST(ConfigurationModel, AStartRestoresTheLastConfigurationOnlyForItsModel) {
    test::ScratchDir home;
    {
        Session m_bus(10, home.path());
        ASSERT_TRUE(m_bus.create_configuration("m1"));
        ASSERT_TRUE(m_bus.save_settings());
    }
    // save_settings stores the running product code with the last configuration. A start with code
    // 10 restores m1, while a start with code 9 restores nothing because m1 records 10.
    EXPECT_EQ(read_settings(home / "Braidor.xml").product_code, 10);
    EXPECT_EQ(Session(10, home.path()).configuration_name(), "m1");
    EXPECT_FALSE(Session(9, home.path()).has_configuration());

    // Changing the model keeps the active configuration only when it is that model's.
    Session session(10, home.path());
    // Changing to 9 drops m1, which records 10, and code 9's file set has no M-Bus file. Changing
    // back to 10 does not bring m1 back until it is activated again, but changing to the same
    // model keeps it.
    session.change_model(9);
    EXPECT_EQ(session.product_code(), 9);
    EXPECT_EQ(session.variant().software_code, "TK-3130");
    EXPECT_FALSE(session.has_configuration());
    EXPECT_FALSE(session.files().path(ProjectFile::MBus));
    session.change_model(10);
    session.activate("m1");
    session.change_model(10);
    EXPECT_EQ(session.configuration_name(), "m1");
    EXPECT_TRUE(session.files().path(ProjectFile::MBus));
}

TEST(ConfigurationModel, ListingShowsEachConfigurationsModel) {
    test::ScratchDir home;
    Session serial(9, home.path());
    ASSERT_TRUE(serial.create_configuration("s1"));
    Session m_bus(10, home.path());
    ASSERT_TRUE(m_bus.create_configuration("m1"));
    fs::create_directories(home / "PROJECTS" / "old");
    fs::create_directories(home / "PROJECTS" / "broken");
    test::write_file(home / "PROJECTS" / "broken" / std::string(kModelRecordName), "<x");

    std::map<std::string, std::pair<std::string, bool>> listed;
    // Each entry gives the text shown for its model and whether that is the running model's. A
    // folder with no record counts as the running model's, and an unreadable one does not.
    for (const ConfigurationEntry& entry : list_configurations_with_models(home / "PROJECTS", 9))
        listed[entry.name] = {listed_model_text(entry), entry.running_model};
    const std::map<std::string, std::pair<std::string, bool>> expected = {
        {"s1", {"TK-3130 (PROFINET / Serial)", true}},
        {"m1", {"TK-3102 (PROFINET / M-Bus)", false}},
        {"old", {"no model recorded", true}},
        {"broken", {"model record unreadable", false}},
    };
    EXPECT_EQ(listed, expected);
    // A code the table does not know is named by its number.
    EXPECT_EQ(model_name(77), "product code 77");
}

// The stamp changes when a file in bin or the parameter file is written, and stays equal when
// nothing is written.
TEST(ConfigurationModel, FolderStampSeesASaveAndNothingElse) {
    test::ScratchDir project;
    fs::create_directories(project / "bin");
    test::write_file(project / "ParGen.xml", "<Par_Gen/>");
    const FolderStamp first = folder_stamp(project.path());
    EXPECT_EQ(folder_stamp(project.path()), first);
    test::write_file(project / "bin" / "bank.bin", "x");
    const FolderStamp compiled = folder_stamp(project.path());
    EXPECT_NE(compiled, first);
    test::write_file(project / "ParGen.xml", "<Par_Gen><A/></Par_Gen>");
    EXPECT_NE(folder_stamp(project.path()), compiled);
}

TEST(ModelChoice, TheAskedModelElseTheRememberedOneElseTheUserChooses) {
    struct Case {
        std::vector<std::string> arguments;
        int remembered;
        std::optional<int> model;
        const char* refusal;  // nullptr: accepted
    };
    // No option and no remembered code gives nullopt, so the user chooses. A remembered code the
    // table does not know is dropped as well. --product wins over the remembered code, may be 0 or
    // written as --product=2004, and is found among other arguments. An unknown, non-numeric, too
    // large or missing value is refused.
    const Case cases[] = {
        {{}, -1, std::nullopt, nullptr},
        {{}, 10, 10, nullptr},
        {{}, 99, std::nullopt, nullptr},  // a code the table no longer knows
        {{"--product", "33"}, 10, 33, nullptr},
        {{"--product=2004"}, -1, 2004, nullptr},
        {{"-style", "fusion", "--product", "0"}, 10, 0, nullptr},
        {{"--product", "99"}, 10, std::nullopt, "--product takes a product code, not \"99\""},
        {{"--product", "x"}, 10, std::nullopt, "--product takes a product code, not \"x\""},
        {{"--product=4294967305"}, 10, std::nullopt, "--product takes a product code, not \"4294967305\""},
        {{"--product"}, 10, std::nullopt, "--product needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // product_option only reads the option. start_model then chooses between that result and
        // the remembered code.
        const auto asked = product_option(c.arguments);
        ASSERT_EQ(asked.ok(), c.refusal == nullptr);
        if (!asked) {
            EXPECT_EQ(asked.failure().message, c.refusal);
            continue;
        }
        Settings settings;
        settings.product_code = c.remembered;
        EXPECT_EQ(start_model(*asked, settings), c.model);
    }
}

}  // namespace
}  // namespace braidor::app
