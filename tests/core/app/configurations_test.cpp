/*
 * Tests the configuration folders under a projects folder. create_configuration refuses empty,
 * taken or path-like names with a text id and message, and otherwise makes the folder with a bin
 * subfolder. list_configurations and preselected_configuration supply the open dialog. Session
 * makes the MASTER, PROJECTS and LANGUAGE folders at start and restores the last configuration
 * only while its folder still exists. ProjectFiles gives each product code only the project files
 * it uses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/configurations.h"
#include "app/session.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {
namespace fs = std::filesystem;

TEST(NewConfiguration, RefusesBadNamesAndCreatesNothing) {
    test::ScratchDir dir;
    // A default text table; the messages below are its texts for the ids 43 to 45.
    const UiTextTable texts;
    ASSERT_TRUE(create_configuration(dir.path(), "Plant1", texts));
    struct Case {
        const char* name;
        int text_id;
        const char* message;
    };
    // An empty name gets id 45. A taken name gets id 44, even when it differs only in case. Dot
    // names and either kind of path separator get id 43, so no name can reach outside the folder.
    const Case cases[] = {
        {"", 45, "Error! Name Project is not valid"},
        {"Plant1", 44, "Error! Name project is not valid because directory already exists"},
        {"PLANT1", 44, "Error! Name project is not valid because directory already exists"},
        {"..", 43, "Error! Name project is not valid"},
        {".", 43, "Error! Name project is not valid"},
        {"../Outside", 43, "Error! Name project is not valid"},
        {"a/b", 43, "Error! Name project is not valid"},
        {"a\\b", 43, "Error! Name project is not valid"},
    };
    for (const Case& c : cases) {
        const auto result = create_configuration(dir.path(), c.name, texts);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.failure().text_id, c.text_id) << c.name;
        EXPECT_EQ(result.failure().message, c.message) << c.name;
    }
    // The refused "../Outside" made nothing beside the scratch folder, and only Plant1 is listed.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "Outside"));
    EXPECT_EQ(list_configurations(dir.path()), std::vector<std::string>{"Plant1"});
}

TEST(NewConfiguration, CreatesTheFolderWithBin) {
    test::ScratchDir dir;
    // Spaces and parentheses are accepted in a name, and the returned path is the new folder.
    const auto created = create_configuration(dir.path(), "Line 2 (east)", UiTextTable{});
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, dir / "Line 2 (east)");
    EXPECT_TRUE(fs::is_directory(dir / "Line 2 (east)" / "bin"));
}

TEST(OpenConfiguration, ListsFoldersOnlyAndPreselectsWithoutCase) {
    test::ScratchDir dir;
    fs::create_directories(dir / "Alpha");
    fs::create_directories(dir / "Beta");
    // A plain file in the folder must not be listed as a configuration.
    test::write_file(dir / "notes.txt", "not a configuration");
    // The listing order is not fixed, so the test sorts a copy and takes Beta's index from the
    // listing itself.
    std::vector<std::string> names = list_configurations(dir.path());
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "Beta"}));
    const int beta = names[0] == "Beta" ? 0 : 1;
    // The match ignores case. A name that is not found selects index 0, and an empty list gives
    // -1.
    EXPECT_EQ(preselected_configuration(names, "bEtA"), beta);
    EXPECT_EQ(preselected_configuration(names, "Gamma"), 0);
    EXPECT_EQ(preselected_configuration({}, "Gamma"), -1);
    EXPECT_TRUE(list_configurations(dir / "missing").empty());
}

TEST(Session, StartCreatesFoldersAndRestoresOnlyExistingConfigurations) {
    test::ScratchDir home;
    {
        Session first(9, home.path());
        for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(fs::is_directory(home / sub));
        EXPECT_FALSE(first.has_configuration());
        ASSERT_TRUE(first.create_configuration("Plant1"));
        EXPECT_EQ(first.configuration_path(), home / "PROJECTS" / "Plant1");
        EXPECT_EQ(first.files().parameter_file(), home / "PROJECTS" / "Plant1" / "ParGen.xml");
        // Saving the settings records Plant1, so the next session restores it.
        ASSERT_TRUE(first.save_settings());
    }
    {
        Session second(9, home.path());
        EXPECT_EQ(second.configuration_name(), "Plant1");
        // The folder is deleted while second is alive. third still reads Plant1 from the settings,
        // finds no folder, and starts with no configuration and an empty path.
        fs::remove_all(home / "PROJECTS" / "Plant1");
    }
    Session third(9, home.path());
    EXPECT_FALSE(third.has_configuration());
    EXPECT_TRUE(third.configuration_path().empty());
}

// The settings name Deutsch, but only English.lng exists. The session loads the English texts
// instead, and the next save writes English.
TEST(Session, MissingLanguageFileIsSavedAsEnglish) {
    test::ScratchDir home;
    Settings settings;
    settings.language = "Deutsch";
    fs::create_directories(home / "LANGUAGE");
    ASSERT_TRUE(save_settings(settings, home / "Braidor.xml"));
    // A line "STR0019 = ..." supplies text id 19.
    test::write_file(home / "LANGUAGE" / "English.lng", "STR0019 = Communication\n");
    Session session(9, home.path());
    EXPECT_EQ(session.texts()[19], "Communication");
    ASSERT_TRUE(session.save_settings());
    EXPECT_EQ(read_settings(home / "Braidor.xml").language, "English");
}

TEST(ProjectFiles, EachProductCodeGetsOnlyItsFiles) {
    struct Case {
        int product_code;
        ProjectFile file;
        bool used;
    };
    // Code 9 uses ParGen and SnmpTrap but not CanRecFrames, and code 11 has no Modbus master file.
    // The others each map a code to one file it uses.
    const Case cases[] = {
        {9, ProjectFile::ParGen, true},           {9, ProjectFile::CanRecFrames, false},
        {9, ProjectFile::SnmpTrap, true},         {0, ProjectFile::CanSendInfo, true},
        {34, ProjectFile::CanRecFrames, true},    {2004, ProjectFile::ModbusMSetAccess, true},
        {11, ProjectFile::ModbusMSetAccess, false}, {19, ProjectFile::ModbusTcpMSetAccess, true},
        {33, ProjectFile::NodeGuard, true},       {21, ProjectFile::MBus, true},
        {29, ProjectFile::DmxDefaultValues, true}, {1, ProjectFile::DNetMDefOff, true},
        {32, ProjectFile::J1939SendFrames, true}, {28, ProjectFile::NmeaRecFrames, true},
    };
    for (const Case& c : cases) {
        const ProjectFiles files(c.product_code, "/p/Plant1");
        const auto path = files.path(c.file);
        EXPECT_EQ(path.has_value(), c.used) << c.product_code << " " << project_file_info(c.file).name;
        // A used file's path is always the configuration folder joined with the file's name.
        if (path) EXPECT_EQ(*path, fs::path("/p/Plant1") / project_file_info(c.file).name);
    }
    // With no configuration folder there is no path, even for a file the code uses.
    EXPECT_FALSE(ProjectFiles(9, {}).path(ProjectFile::ParGen));
}

}  // namespace
}  // namespace braidor::app
