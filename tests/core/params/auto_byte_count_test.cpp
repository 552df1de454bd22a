// The automatic Number Byte Out of product code 10 over a project's M-Bus
// network file.

#include "params/auto_byte_count.h"

#include <gtest/gtest.h>

#include "params_test_support.h"
#include "support/test_support.h"
#include "mbus/network_byte_counter.h"

namespace braidor::params {
namespace {

using braidor::test::ScratchDir;
using braidor::test::write_file;

TEST(AutoByteCount, CountsTheProjectsNetwork) {
    ScratchDir project;
    const NetworkByteCounter count = mbus::project_network_counter(project.path());
    ParameterSet values(test::variant(10));
    // No network: one byte.
    ASSERT_TRUE(count(values));
    EXPECT_EQ(*count(values), 1);

    // A meter with its node state and two variables of 4 and 8 bytes, and a
    // meter with nothing enabled to poll.
    write_file(project / "M_Bus.xml",
               "<M-Bus_Network>"
               "<Nodo Descrizione=\"a\" ID_Primary=\"1\" Node_State=\"1\">"
               "<Variabile Desc=\"x\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
               "<Variabile Desc=\"y\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
               "<Variabile Desc=\"z\" Enable=\"0\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
               "</Nodo>"
               "<Nodo Descrizione=\"b\" ID_Primary=\"2\"/>"
               "</M-Bus_Network>");
    static const app::UiTextTable texts;
    ASSERT_TRUE(set_auto_count(values, true, count, texts));
    EXPECT_EQ(values.text("PROFINET_NB_OUT"), "13");

    // A variable that cannot be read stops the count; Number Byte Out stays.
    write_file(project / "M_Bus.xml",
               "<M-Bus_Network><Nodo Descrizione=\"a\" ID_Primary=\"1\">"
               "<Variabile Desc=\"x\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"two\"/>"
               "</Nodo></M-Bus_Network>");
    const Status partly = refresh_auto_count(values, count);
    EXPECT_FALSE(partly);
    EXPECT_NE(partly.message().find("Dim"), std::string::npos) << partly.message();
    EXPECT_EQ(values.text("PROFINET_NB_OUT"), "13");

    write_file(project / "M_Bus.xml", "<M-Bus_Network><Nodo");
    const Status unreadable = refresh_auto_count(values, count);
    EXPECT_NE(unreadable.message().find("cannot be read"), std::string::npos) << unreadable.message();
    EXPECT_EQ(values.text("PROFINET_NB_OUT"), "13");
}

}  // namespace
}  // namespace braidor::params
