/*
 * Tests how the language files of a folder become pages of flag buttons, and which option tabs
 * each product code shows. language_files lists the .lng files, in name order for these seven.
 * language_page_count puts six to a page. language_page gives each entry's language and flag image
 * on a 1-based page, falling back to DefaultFlag.bmp, or to no image when that is missing too.
 */
#include <gtest/gtest.h>

#include "app/language_pages.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {

TEST(LanguagePages, SevenFilesMakeTwoPagesWithFlagsOrTheDefaultFlag) {
    test::ScratchDir dir;
    // A missing folder lists no files.
    EXPECT_TRUE(language_files(dir / "LANGUAGE").empty());
    std::filesystem::create_directory(dir / "LANGUAGE");
    for (const char* name : {"Italiano", "English", "Deutsch", "Francais", "Espanol", "Portugues", "Svenska"})
        test::write_file(dir / "LANGUAGE" / (std::string(name) + ".lng"), "1=x\n");
    // A folder named like a language file, a text file and a bitmap are not counted, so seven
    // remain.
    std::filesystem::create_directory(dir / "LANGUAGE" / "Old.lng");  // a folder is not a language
    test::write_file(dir / "LANGUAGE" / "notes.txt", "");
    test::write_file(dir / "LANGUAGE" / "Italiano.bmp", "BM");

    const auto files = language_files(dir / "LANGUAGE");
    ASSERT_EQ(files.size(), 7u);
    EXPECT_EQ(files.front(), "Deutsch.lng");
    // 7 files give 2 pages, 0 give 0, and exactly 6 still fit on 1.
    EXPECT_EQ(language_page_count(files.size()), 2);
    EXPECT_EQ(language_page_count(0), 0);
    EXPECT_EQ(language_page_count(6), 1);

    const auto first = language_page(files, dir / "LANGUAGE", 1);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[3].language, "Francais");
    // Italiano.bmp beside Italiano.lng is that language's flag.
    EXPECT_EQ(first[4].image, dir / "LANGUAGE" / "Italiano.bmp");
    // Deutsch has no bitmap and DefaultFlag.bmp is not there yet, so its image is empty.
    EXPECT_TRUE(first[0].image.empty());  // no flag and no default flag: hidden
    // The seventh file, Svenska, is alone on page 2.
    const auto second = language_page(files, dir / "LANGUAGE", 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].language, "Svenska");

    test::write_file(dir / "LANGUAGE" / "DefaultFlag.bmp", "BM");
    // Once DefaultFlag.bmp exists, a language without its own flag gets it. A page past the last
    // is empty.
    EXPECT_EQ(language_page(files, dir / "LANGUAGE", 2)[0].image, dir / "LANGUAGE" / "DefaultFlag.bmp");
    EXPECT_TRUE(language_page(files, dir / "LANGUAGE", 3).empty());
}

}  // namespace
}  // namespace braidor::app

#include "app/option_tabs.h"

namespace braidor::app {
namespace {

TEST(OptionTabs, TabsPerProductCode) {
    struct Case {
        int code;
        bool connection, advanced, settings;
    };
    // Every code shows the Language tab. Codes 2004 and 1018 show no other tab, and the rest
    // differ in Advanced Functions and Software Settings.
    const Case cases[] = {
        {9, true, false, false},   {4, true, true, false},    {25, true, true, false}, {15, true, false, true},
        {34, true, false, true},   {2004, false, false, false}, {1018, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(shows_option_tab(c.code, OptionTab::Language));
        EXPECT_EQ(shows_option_tab(c.code, OptionTab::Connection), c.connection) << c.code;
        EXPECT_EQ(shows_option_tab(c.code, OptionTab::AdvancedFunctions), c.advanced) << c.code;
        EXPECT_EQ(shows_option_tab(c.code, OptionTab::SoftwareSettings), c.settings) << c.code;
    }
}

}  // namespace
}  // namespace braidor::app
