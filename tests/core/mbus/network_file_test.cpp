/*
 * Tests the network file. save_network and load_network must round-trip every field, and
 * network_file_text must give exact text for product 10, without SNMP attributes. load_network
 * must read older or sparse files with defaults and drop unreadable variables while naming them.
 * It reports absent, unreadable or partly read files through a state that decides whether saving
 * needs confirmation. import_network must replace the project file whole or leave it untouched.
 */
#include <gtest/gtest.h>

#include "mbus/network_file.h"
#include "network_test_support.h"
#include "support/test_support.h"

namespace braidor::mbus {
namespace {

namespace fs = std::filesystem;
using braidor::test::read_file;
using braidor::test::ScratchDir;
using braidor::test::write_file;

SnmpItemSettings snmp_item(const std::string& tag) {
    // The tag makes each SNMP item distinct, so a field read into the wrong item breaks the
    // equality check.
    return {"public" + tag, true, false, 30, "desc " + tag, "10.0.0." + tag, "mn" + tag};
}

// A network with every field away from its default.
MeterNetwork full_network() {
    MeterNode n;
    n.enable = false;
    // Quotes, an ampersand and angle brackets must survive being written into an attribute and
    // read back.
    n.description = "Heat \"north\" & <cellar>";
    n.id_primary = 254;
    // Numeric fields sit at the upper limits the field checks accept, such as secondary 99999999,
    // storage number 0xFFFFFFFF and position 100.
    n.id_secondary = 99999999;
    n.id_type = AddressKind::secondary;
    n.send_snd_nke = n.reset_app = n.node_state = n.ident_num = n.bcd_to_int_in = true;
    n.swap_in = 1;
    n.var_list_type = 1;
    n.cut_after = 249;
    n.node_state_snmp = snmp_item("1");
    n.ident_snmp = snmp_item("2");
    MeterVariable v;
    v.enable = false;
    v.desc = "Energy";
    v.type = 21;
    v.fun_field = 3;
    v.dim = 7;
    v.unit = 10;
    v.scale = true;
    v.sto_number = 4294967295u;
    v.tariff = 1048575;
    v.vife = 125;
    v.bcd_to_int = true;
    v.swap = 1;
    v.vif_ascii = "kWh";
    v.length = 191;
    v.tp_mod_regs = v.force_integer32 = v.conv_float = true;
    v.position = 100;
    v.post_operation = 12;
    v.snmp = snmp_item("3");
    n.variables = {v, test::var(2, "second")};
    return {{n, test::node(7, {test::var(1)})}};
}

TEST(NetworkFile, EveryFieldSurvivesASaveAndALoad) {
    ScratchDir dir;
    const MeterNetwork network = full_network();
    // Product 21 is used so that the SNMP attributes are written and read too.
    ASSERT_TRUE(save_network(network, 21, dir / kNetworkFileName).ok());
    const LoadedNetwork loaded = load_network(dir / kNetworkFileName, 21);
    EXPECT_EQ(loaded.state, NetworkFileState::read);
    EXPECT_EQ(loaded.network, network);
    // A fully read file needs no confirmation before it is saved over.
    EXPECT_FALSE(loaded.save_needs_confirmation());
}

TEST(NetworkFile, ProductTenKeepsNoSnmpAttributes) {
    MeterNetwork network{{test::node(3, {test::var(1, "flow")})}};
    const std::string text = network_file_text(network, 10);
    // The expected text fixes attribute names, their order and the trailing version comment; the
    // helper node shows ID_Secondary 1 and Cut_After 0.
    EXPECT_EQ(text,
              "<M-Bus_Network>\n"
              "  <Nodo Enable_Node=\"1\" ID_Primary=\"3\" ID_Secondary=\"1\" Descrizione=\"meter 3\" "
              "Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" "
              "Node_ID_Type=\"0\" Var_List_Type=\"0\" Cut_After=\"0\">\n"
              "    <Variabile Enable=\"1\" Desc=\"flow\" Type=\"0\" Fun_Field=\"0\" Dim=\"1\" Unit=\"0\" Scale=\"0\" "
              "StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" SWAP=\"0\" VIF_ASCII=\"\" Length=\"0\" "
              "TP_Mod_Regs=\"0\" ForceInteger32=\"0\" Position=\"1\" Post_Operation=\"0\" />\n"
              "  </Nodo>\n"
              "</M-Bus_Network>\n"
              "<!--SW_VERSION = 1.310-->\n");
    // An empty network writes a self-closing root element.
    EXPECT_EQ(network_file_text({}, 10), "<M-Bus_Network />\n<!--SW_VERSION = 1.310-->\n");
}

TEST(NetworkFile, ReadsOlderAndSparseFilesWithTheirDefaults) {
    ScratchDir dir;
    // The reader accepts element names other than those it writes. ID goes to the secondary
    // address when Node_ID_Type is 1 and to the primary otherwise.
    write_file(dir / "M_Bus.xml",
               "<?xml version=\"1.0\"?><!-- scan --><Net>"
               "<N ID=\"12345678\" Node_ID_Type=\"1\" Enable_Node=\" 1 \" NS_OnTimer=\"0\">"
               "<V Desc=\"a\" Type=\"20\" Fun_Field=\"1\" Dim=\"3\" Enable=\"yes\" Scale=\"1\" StoNumber=\"x\"/>"
               "</N>"
               "<N ID=\"9\" Enable_Node=\"yes\"/>"
               "<N ID_Primary=\"4\"/>"
               "</Net>");
    const LoadedNetwork loaded = load_network(dir / "M_Bus.xml", 21);
    ASSERT_EQ(loaded.state, NetworkFileState::read);
    ASSERT_EQ(loaded.network.nodes.size(), 3u);
    const MeterNode& first = loaded.network.nodes[0];
    // Enable_Node with surrounding spaces still reads as 1, while yes reads as not enabled, as
    // Enable=yes does for the variable.
    EXPECT_TRUE(first.enable);
    EXPECT_EQ(first.id_type, AddressKind::secondary);
    EXPECT_EQ(first.id_secondary, 12345678);
    EXPECT_EQ(first.id_primary, 1);
    // Absent attributes take defaults: primary 1, secondary 1, cut_after 249, position 1 and SNMP
    // on_change set.
    EXPECT_EQ(first.cut_after, 249);
    EXPECT_TRUE(first.node_state_snmp.on_change);
    EXPECT_FALSE(first.node_state_snmp.on_timer);
    ASSERT_EQ(first.variables.size(), 1u);
    EXPECT_FALSE(first.variables[0].enable);
    EXPECT_TRUE(first.variables[0].scale);
    // A StoNumber that is not a number falls back to 0 instead of dropping the variable.
    EXPECT_EQ(first.variables[0].sto_number, 0u);
    EXPECT_EQ(first.variables[0].position, 1);
    EXPECT_EQ(loaded.network.nodes[1].id_primary, 9);
    EXPECT_FALSE(loaded.network.nodes[1].enable);
    EXPECT_EQ(loaded.network.nodes[2].id_primary, 4);
    EXPECT_EQ(loaded.network.nodes[2].id_secondary, 1);
}

TEST(NetworkFile, UnreadableVariablesAreLeftOutAndNamed) {
    ScratchDir dir;
    write_file(dir / "M_Bus.xml",
               "<M-Bus_Network><Nodo ID_Primary=\"5\">"
               "<Variabile Desc=\"ok\" Type=\"0\" Fun_Field=\"0\" Dim=\"1\" Enable=\"1\"/>"
               "<Variabile Desc=\"bad\" Type=\"x\" Fun_Field=\"0\" Dim=\"1\" Enable=\"1\"/>"
               "<Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"1\"/>"
               "</Nodo><Nodo ID_Primary=\"6\"/></M-Bus_Network>");
    const LoadedNetwork loaded = load_network(dir / "M_Bus.xml", 10);
    // Bad variables are dropped but their node and the next node stay. The state asks for
    // confirmation, so saving does not lose them unnoticed.
    EXPECT_EQ(loaded.state, NetworkFileState::partly_read);
    EXPECT_TRUE(loaded.save_needs_confirmation());
    ASSERT_EQ(loaded.network.nodes.size(), 2u);
    EXPECT_EQ(loaded.network.nodes[0].variables.size(), 1u);
    // Each problem names the node and the variable by 1-based position, and the node also by its
    // primary ID.
    EXPECT_EQ(loaded.problem_text(),
              "Node 1 (ID 5), variable 2: Type is missing or not a number\n"
              "Node 1 (ID 5), variable 3: Desc is missing\n");

    write_file(dir / "M_Bus.xml", "<M-Bus_Network><Nodo ID_Primary=\"5\">");
    const LoadedNetwork broken = load_network(dir / "M_Bus.xml", 10);
    // A truncated file is unreadable and yields an empty network and a problem naming the file.
    EXPECT_EQ(broken.state, NetworkFileState::unreadable);
    EXPECT_TRUE(broken.save_needs_confirmation());
    EXPECT_TRUE(broken.network.nodes.empty());
    EXPECT_NE(broken.problem_text().find("M_Bus.xml"), std::string::npos);

    EXPECT_EQ(load_network(dir / "none.xml", 10).state, NetworkFileState::absent);
}

TEST(NetworkFile, ImportReplacesTheFileWholeOrNotAtAll) {
    ScratchDir dir;
    const fs::path project = dir / "M_Bus.xml";
    const std::string original = network_file_text(full_network(), 10);
    write_file(project, original);

    // The project's own file, also reached by another path.
    auto same = import_network(project, project);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(*same, ImportOutcome::same_file);
    // A path through a dot segment is still recognised as the project's own file, and the project
    // text stays as written.
    same = import_network(dir.path() / "." / "M_Bus.xml", project);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(*same, ImportOutcome::same_file);
    EXPECT_EQ(read_file(project), original);

    // Sources that cannot be read leave the network as it was.
    fs::create_directory(dir / "folder.xml");
    EXPECT_FALSE(import_network(dir / "folder.xml", project).ok());
    EXPECT_FALSE(import_network(dir / "missing.xml", project).ok());
    EXPECT_EQ(read_file(project), original);
    // Only the project file and the folder remain, so a failed import leaves no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);

    write_file(dir / "other.xml", "<M-Bus_Network/>");
    const auto imported = import_network(dir / "other.xml", project);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(*imported, ImportOutcome::imported);
    // The source text is copied as it is, not rewritten in the saved format.
    EXPECT_EQ(read_file(project), "<M-Bus_Network/>");

    // Into a project that has no network yet.
    fs::remove(project);
    // The call reports imported rather than failing when there is no file to replace.
    EXPECT_EQ(*import_network(dir / "other.xml", project), ImportOutcome::imported);
    EXPECT_EQ(read_file(project), "<M-Bus_Network/>");
}

}  // namespace
}  // namespace braidor::mbus
