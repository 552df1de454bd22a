/*
 * Tests how a GSDML file name is built from a fixed part taken from the variant, an optional user
 * part and a date part ending in .xml, how the user part is validated, and where the file is
 * placed.
 */
#include <gtest/gtest.h>

#include "app/variant.h"
#include "descriptors/gsdml_file_name.h"
#include "descriptors/gsdml_generator.h"

namespace braidor::descriptors {
namespace {

TEST(GsdmlFileName, FixedPartsAndTheUserPart) {
    const std::string first = gsdml_first_fixed_part(app::variant_for(9));
    // The date is written as eight digits with zero padding: {2024, 2, 3} gives -20240203.xml.
    const std::string second = gsdml_second_fixed_part({2024, 2, 3});
    EXPECT_EQ(first, "GSDML-V2.31-Quorvane-GW-3130");
    EXPECT_EQ(second, "-20240203.xml");
    // A blank user part is dropped. Any other user part gets one leading underscore unless it
    // already starts with one, and its own spaces are kept.
    const struct {
        std::string user_part;
        std::string name;
    } cases[] = {
        {"", "GSDML-V2.31-Quorvane-GW-3130-20240203.xml"},
        {"   ", "GSDML-V2.31-Quorvane-GW-3130-20240203.xml"},
        {"line3", "GSDML-V2.31-Quorvane-GW-3130_line3-20240203.xml"},
        {"_line3", "GSDML-V2.31-Quorvane-GW-3130_line3-20240203.xml"},
        {" line 3 ", "GSDML-V2.31-Quorvane-GW-3130_ line 3 -20240203.xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(compose_gsdml_file_name(first, c.user_part, second), c.name) << c.user_part;
    EXPECT_EQ(gsdml_first_fixed_part(app::variant_for(11)), "GSDML-V2.31-Quorvane-GW-3140");
    EXPECT_EQ(gsdml_second_fixed_part({1999, 12, 31}), "-19991231.xml");
}

TEST(GsdmlFileName, UserPartsThatLeaveTheFolderAreRefused) {
    // Path separators, a drive colon, wildcards, tabs and pipes are refused; spaces, dots, a
    // leading underscore and non-ASCII letters pass.
    for (const char* bad : {"../up", "a\\b", "c:d", "what?", "tab\there", "x|y"})
        EXPECT_FALSE(check_gsdml_user_part(bad).ok()) << bad;
    for (const char* good : {"", "line3", "_Hall 2.1", "Stück"}) EXPECT_TRUE(check_gsdml_user_part(good).ok()) << good;
}

TEST(GsdmlFileName, TargetIsTheChosenFolderWithTheComposedName) {
    // Only the folder of the chosen path is kept, and the typed file name is replaced by the
    // composed one.
    EXPECT_EQ(gsdml_target("/elsewhere/typed-by-user.xml", "GSDML-V2.31-Quorvane-GW-3130-20240203.xml"),
              std::filesystem::path("/elsewhere/GSDML-V2.31-Quorvane-GW-3130-20240203.xml"));
}

}  // namespace
}  // namespace braidor::descriptors
