/*
 * Checks how the settings file is read and saved. A missing or unparsable file gives a
 * default-constructed Settings, and each XML item falls back to its own default when it is absent.
 * Window sizes are read back only when the name, width and height are all present and valid. A
 * save rewrites the file as a whole and leaves no other file in the folder. Each test works in its
 * own scratch folder, so no file carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {

TEST(Settings, MissingOrDamagedFileGivesDefaults) {
    test::ScratchDir dir;
    const Settings defaults;
    // Nothing exists at this path yet, so the read must give the same value as a
    // default-constructed Settings.
    EXPECT_EQ(read_settings(dir / "Braidor.xml"), defaults);
    EXPECT_EQ(defaults.ip_address, "192.168.2.205");
    EXPECT_EQ(defaults.language, "English");
    // A truncated document with an unclosed element still gives the defaults, not a partly filled
    // Settings.
    test::write_file(dir / "Braidor.xml", "<Conf_Settings><lastproj>");
    EXPECT_EQ(read_settings(dir / "Braidor.xml"), defaults);
}

TEST(Settings, RoundTripKeepsEveryItem) {
    test::ScratchDir dir;
    Settings s;
    // The ampersand checks that the text is escaped on save and unescaped again on read.
    s.project_name = "Plant & 1";
    s.ip_address = "10.0.0.7";
    s.language = "Italiano";
    s.enable_internet = true;
    s.double_click_auto_size = true;
    s.product_code = 2004;
    ASSERT_TRUE(save_settings(s, dir / "Braidor.xml"));
    EXPECT_EQ(read_settings(dir / "Braidor.xml"), s);
    const std::string text = test::read_file(dir / "Braidor.xml");
    EXPECT_NE(text.find("<Conf_Settings>"), std::string::npos);
    // The items are written in a fixed order: project before IP address, and language before the
    // internet flag.
    EXPECT_LT(text.find("<lastproj>"), text.find("<lastipadd>"));
    EXPECT_LT(text.find("<lastlang>"), text.find("<lastinternet>"));
}

TEST(Settings, EachItemTakesItsDefaultByItself) {
    test::ScratchDir dir;
    // The file starts with an XML declaration and a comment and holds only two item groups, so the
    // reader has to skip both and fill the rest from defaults.
    test::write_file(dir / "Braidor.xml",
                     "<?xml version=\"1.0\"?><!-- kept by hand --><Conf_Settings>"
                     "<lastlang><language>Italiano</language></lastlang>"
                     "<lastinternet><enable_internet>1</enable_internet>"
                     "<enable_jump_field_tables>yes</enable_jump_field_tables></lastinternet>"
                     "</Conf_Settings>");
    const Settings s = read_settings(dir / "Braidor.xml");
    EXPECT_EQ(s.language, "Italiano");
    // The IP address is missing from the file, so it keeps its default even though other items in
    // the same file were read.
    EXPECT_EQ(s.ip_address, "192.168.2.205");
    EXPECT_EQ(s.project_name, "");
    EXPECT_EQ(s.product_code, -1);  // no model remembered yet
    EXPECT_TRUE(s.enable_internet);
    EXPECT_FALSE(s.enable_update);             // absent: the update check stays off
    EXPECT_FALSE(s.enable_jump_field_tables);  // only "1" sets a flag
}

TEST(Settings, WindowSizesComeBackAndBadOnesAreLeftOut) {
    test::ScratchDir dir;
    Settings s;
    s.window_sizes["TFSetAccess"] = {1200, 700};
    s.window_sizes["TFMeter_Bus"] = {960, 628};
    ASSERT_TRUE(save_settings(s, dir / "Braidor.xml"));
    EXPECT_EQ(read_settings(dir / "Braidor.xml"), s);
    // Without a remembered size the file has no group for it.
    ASSERT_TRUE(save_settings(Settings{}, dir / "Braidor.xml"));
    EXPECT_EQ(test::read_file(dir / "Braidor.xml").find("windowsizes"), std::string::npos);

    test::write_file(dir / "Braidor.xml",
                     "<Conf_Settings><windowsizes>"
                     "<window name=\"A\" width=\"800\" height=\"600\"/>"
                     "<window name=\"B\" width=\"-5\" height=\"600\"/>"
                     "<window name=\"C\" width=\"wide\" height=\"600\"/>"
                     "<window name=\"\" width=\"800\" height=\"600\"/>"
                     "<window name=\"D\" width=\"800\"/>"
                     "</windowsizes></Conf_Settings>");
    const Settings read = read_settings(dir / "Braidor.xml");
    // Of the five windows only A comes back: B has a negative width, C a width that is not a
    // number, the fourth an empty name and D no height.
    EXPECT_EQ(read.window_sizes, (std::map<std::string, Settings::WindowSize>{{"A", {800, 600}}}));
}

TEST(Settings, SaveReplacesTheFileWhole) {
    test::ScratchDir dir;
    // Ten thousand bytes that are not XML; the save must replace them entirely rather than write
    // over the start.
    test::write_file(dir / "Braidor.xml", std::string(10000, 'x'));
    ASSERT_TRUE(save_settings(Settings{}, dir / "Braidor.xml"));
    EXPECT_EQ(read_settings(dir / "Braidor.xml"), Settings{});
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "Braidor.xml");  // no temporary left behind
}

TEST(Settings, UnwritableFolderIsReported) {
    test::ScratchDir dir;
    // The folder named "missing" does not exist, so the save has nowhere to write and must return
    // false.
    EXPECT_FALSE(save_settings(Settings{}, dir / "missing" / "Braidor.xml"));
}

}  // namespace
}  // namespace braidor::app
