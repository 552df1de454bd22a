// Comparing two configurations: the M-Bus network by node and variable.

#include <gtest/gtest.h>

#include <filesystem>

#include "project/config_diff.h"
#include "support/test_support.h"

namespace braidor::project {
namespace {
namespace fs = std::filesystem;
using test::write_file;

// Folder A holds node 1 with one variable in Wh. Folder B holds node 1 in kWh plus node 2, which
// has only an address.
TEST(ConfigDiff, TheMBusNetworkIsComparedNodeByNodeAndVariableByVariable) {
    test::ScratchDir home;
    fs::create_directories(home / "A");
    fs::create_directories(home / "B");
    write_file(home / "A" / "M_Bus.xml",
               "<M-Bus_Network><Nodo Address=\"1\" Name=\"m1\"><Variabile Unit=\"Wh\"/></Nodo></M-Bus_Network>");
    write_file(home / "B" / "M_Bus.xml",
               "<M-Bus_Network><Nodo Address=\"1\" Name=\"m1\"><Variabile Unit=\"kWh\"/></Nodo>"
               "<Nodo Address=\"2\"/></M-Bus_Network>");
    const auto differences = compare_configurations(21, home / "A", home / "B");
    ASSERT_TRUE(differences.ok()) << differences.failure().message;
    // Each difference is named by the node address and the 1-based position of the variable. A
    // node present on one side only shows an empty value on the other side.
    EXPECT_EQ(*differences, (std::vector<ConfigDifference>{
                                {"M-Bus network node 1 variable 1 Unit", "Wh", "kWh"},
                                {"M-Bus network node 2 Address", "", "2"},
                            }));
    // The line format is the name, a colon, and then both values quoted with an arrow between
    // them.
    EXPECT_EQ(difference_line(differences->front()), "M-Bus network node 1 variable 1 Unit: \"Wh\" -> \"kWh\"");

    // A folder compared with itself gives no differences.
    const auto same = compare_configurations(21, home / "B", home / "B");
    ASSERT_TRUE(same.ok());
    EXPECT_TRUE(same->empty());

    // A truncated file makes the compare fail, and the failure message names the file.
    write_file(home / "A" / "M_Bus.xml", "<M-Bus_Network><Nodo>");
    const auto broken = compare_configurations(21, home / "A", home / "B");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.failure().message.find("M_Bus.xml"), std::string::npos);
}

}  // namespace
}  // namespace braidor::project
