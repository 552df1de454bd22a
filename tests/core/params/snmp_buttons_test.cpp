/*
 * Checks when snmp_steps_enabled turns the SNMP steps on for a product code and a parameter file.
 * The answer follows SNMP_MapType, or SNMP_MAP for product 21, and each product has its own answer
 * when the file is missing or unreadable.
 */
#include <gtest/gtest.h>

#include "params/snmp_buttons.h"
#include "support/test_support.h"

namespace braidor::params {
namespace {

TEST(SnmpSteps, FollowTheParameterFile) {
    test::ScratchDir dir;
    const auto file = dir / "ParGen.xml";
    // The file does not exist yet. Here product 18 is enabled and product 21 is not.
    EXPECT_TRUE(snmp_steps_enabled(18, file));  // no parameter file
    EXPECT_FALSE(snmp_steps_enabled(21, file));
    struct Case {
        int product_code;
        const char* content;
        bool enabled;
    };
    const Case cases[] = {
        {18, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", false},
        {18, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>", true},
        {19, "<?xml version=\"1.0\"?><Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>", true},
        {18, "<Par_Gen><SNMP_MapType>x</SNMP_MapType></Par_Gen>", false},
        {18, "<Par_Gen/>", false},
        {18, "<Par_Gen><SNMP_MapType>", true},  // unreadable
        {30, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", true},
        {21, "<Par_Gen><SNMP_MAP> variable </SNMP_MAP></Par_Gen>", true},
        {21, "<Par_Gen><SNMP_MAP>FIXED</SNMP_MAP></Par_Gen>", false},
    };
    // Each case overwrites the same file before asking again.
    for (const Case& c : cases) {
        test::write_file(file, c.content);
        EXPECT_EQ(snmp_steps_enabled(c.product_code, file), c.enabled) << c.product_code << c.content;
    }
}

}  // namespace
}  // namespace braidor::params
