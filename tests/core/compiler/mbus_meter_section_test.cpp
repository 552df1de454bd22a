// The meter section and the SNMP entries of the M-Bus variants, compared
// whole with images worked out by hand from the record layouts.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::Bytes;
using test::Keys;

// An expected image written field by field.
struct Image {
    // Bytes only grows by appending, so the chained calls must follow the layout's field order
    // exactly.
    Bytes bytes;
    // u8 keeps only the low byte of v, so u16 and u32 shift before narrowing: u16(0x1234) appends
    // 0x34, then 0x12.
    Image& u8(std::uint64_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Image& u16(std::uint64_t v) { return u8(v).u8(v >> 8); }
    Image& u32(std::uint64_t v) { return u16(v).u16(v >> 16); }
    // be32 is the one big-endian field, used for meter addresses: be32(5) appends 00 00 00 05.
    Image& be32(std::uint64_t v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
    // Writes exactly width bytes, the text's characters and then zeros; characters past width are
    // dropped.
    Image& text(const std::string& t, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) u8(i < t.size() ? static_cast<unsigned char>(t[i]) : 0);
        return *this;
    }
};

std::string network(const std::string& nodes) { return "<M-Bus_Network>" + nodes + "</M-Bus_Network>"; }

// Baud 5, parity 0 and delay 100 reappear in default_trailer as u8(5).u8(0).u32(100).
const Keys kMeterLine = {{"Meter_Baud", "5"}, {"Meter_Par", "0"}, {"Meter_Req_Delay", "100"}};

Keys with(Keys keys, const Keys& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The 26 trailer bytes with the default addresses.
Image& default_trailer(Image& image, std::uint16_t data_bytes, std::uint8_t nodes, std::uint8_t working_mode) {
    // Thirteen single bytes, two 16-bit fields, two bytes, one 32-bit field and three bytes make
    // the 26. data_bytes is 1439 in the product-code-10 tests and 1024 for code 21.
    return image.u8(192).u8(168).u8(0).u8(5).u8(255).u8(255).u8(255).u8(0).u8(192).u8(168).u8(0).u8(1).u8(0)
        .u16(34964).u16(data_bytes).u8(5).u8(0).u32(100).u8(nodes).u8(working_mode).u8(0);
}

const std::string kOneMeter = network(
    "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" Node_State=\"1\" Ident_Num=\"0\" Cut_After=\"0\">"
    "<Variabile Enable=\"1\" Desc=\"flow\" Type=\"0\" Fun_Field=\"0\" Dim=\"1\" Scale=\"1\"/></Nodo>");

// One meter at primary address 5 with its node state and one 16-bit value
// with a scale byte, in a section that starts at s.
Bytes one_meter_section(std::size_t s) {
    Image image;
    // The first field is where node records begin (s + 8) and the second is the section end. A
    // 23-byte node record plus a 26-byte value record gives s + 57, so s = 1 yields 9 and 58.
    image.u32(s + 8).u32(s + 8 + 23 + 26);
    // node: primary, address 5, 1 variable at s + 31, node state at 0, identification at 1, 1 frame
    image.u8(0).be32(5).u16(1).u32(s + 31).u8(0).u8(0).u8(1).u16(0).u8(0).u16(1).u8(0).u8(0).u8(0).u8(1);
    // value: type 0, instantaneous, 16 bits, at 1, scale byte at 3, no text
    image.u8(0).u8(0).u8(2).u16(1).u8(1).u16(3).u8(0).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0).u32(s + 57).u8(1);
    return image.bytes;
}

// Pointers inside a section are absolute within its image. The same network therefore gives
// different offsets in image 2, which starts at 1, and in image 0, which starts at 2049 after the
// 2048-byte record and the 192 byte.
TEST(MBusMeterSection, OneMeterInBothImagesIsPlacedFromItsImagesStart) {
    test::Project project;
    project.write("M_Bus.xml", kOneMeter);
    const std::vector<BankFile> files = project.build(10);
    ASSERT_EQ(files.size(), 4u);
    Bytes image2{0xC0};
    const Bytes section2 = one_meter_section(1);
    image2.insert(image2.end(), section2.begin(), section2.end());
    EXPECT_EQ(files[2].bytes, image2);
    EXPECT_EQ(image2[1], 9);
    EXPECT_EQ(image2[5], 58);

    ASSERT_EQ(files[0].bytes.size(), 2049u + section2.size());
    EXPECT_EQ(files[0].bytes[2048], 0xC0);
    EXPECT_EQ(Bytes(files[0].bytes.begin() + 2049, files[0].bytes.end()), one_meter_section(2049));
}

TEST(MBusMeterSection, LeftOutNodesAndVariablesOptionsTextsAndCodes) {
    test::Project project;
    project.write(
        "M_Bus.xml",
        network("<Nodo Enable_Node=\"0\" ID_Primary=\"1\" Node_State=\"1\">"
                "<Variabile Enable=\"1\" Desc=\"a\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo>"
                "<Nodo ID_Primary=\"2\" Node_State=\"1\" Ident_Num=\"1\">"
                "<Variabile Enable=\"0\" Desc=\"b\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/></Nodo>"
                "<Nodo ID_Primary=\"3\" Ident_Num=\"1\" Send_SND_NKE=\"1\" Reset_App=\"1\" BCDtoINT_IN=\"1\" "
                "Swap_IN=\"1\" Var_List_Type=\"1\">"
                "<Variabile Enable=\"1\" Desc=\"time\" Type=\"20\" Fun_Field=\"1\" Dim=\"5\" TP_Mod_Regs=\"1\" "
                "Scale=\"1\" BCDtoINT=\"1\" SWAP=\"1\"/>"
                "<Variabile Enable=\"0\" Desc=\"off\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
                "<Variabile Enable=\"1\" Desc=\"unit\" Type=\"21\" Fun_Field=\"2\" Dim=\"7\" Length=\"5\" "
                "VIF_ASCII=\"abc\"/>"
                "<Variabile Enable=\"1\" Desc=\"int\" Type=\"3\" Fun_Field=\"3\" Dim=\"0\" ForceInteger32=\"1\" "
                "Conv_Float=\"1\"/>"
                "<Variabile Enable=\"1\" Desc=\"other\" Type=\"2\" Fun_Field=\"0\" Dim=\"9\" VIF_ASCII=\"zz\"/>"
                "</Nodo>"));
    Image image;
    // Only the third node is kept: the first is disabled and the second has no enabled variable. 9
    // + 23 + 4 × 26 = 136 is where the texts begin, and the 3 text bytes end the section at 139.
    image.u8(0xC0).u32(9).u32(139);
    // the third node only: 4 variables from 32, identification at 0, no Cut_After: 250 frames
    image.u8(0).be32(3).u16(4).u32(32).u8(1).u8(1).u8(0).u16(0).u8(1).u16(0).u8(1).u8(1).u8(1).u8(250);
    // six-byte time point at 4, scale at 10; minimum (1) stored as 2; BCD, SWAP and time point bits
    image.u8(20).u8(2).u8(6).u16(4).u8(1).u16(10).u8(0).u32(0).u32(0).u8(0).u8(7).u8(0).u8(0).u32(136).u8(1);
    // variable length 5 at 11 with its text "abc" at 136; maximum (2) stored as 1
    image.u8(21).u8(1).u8(13).u16(11).u8(0).u16(16).u8(0).u32(0).u32(0).u8(0).u8(0).u8(5).u8(3).u32(136).u8(1);
    // Int32 at 16 (the float option is not read for product code 10)
    image.u8(3).u8(3).u8(1).u16(16).u8(0).u16(20).u8(0).u32(0).u32(0).u8(0).u8(8).u8(0).u8(0).u32(139).u8(1);
    // an unknown dimension is 16 bits; a text on another type than 21 stores nothing
    image.u8(2).u8(0).u8(2).u16(20).u8(0).u16(22).u8(0).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0).u32(139).u8(1);
    // "abc" is stored in reverse order at 136. A value without text points at the text area's
    // current end: 136 before this text and 139 after it.
    image.u8('c').u8('b').u8('a');
    EXPECT_EQ(project.bank(10, "bank2.bin"), image.bytes);
}

TEST(MBusMeterSection, LargestValuesWithTheTrailerOfProductCode21) {
    test::Project project;
    project.write_parameters(with(kMeterLine, {{"SNMP_MAP", "Variable"}}));
    project.write("M_Bus.xml",
                  network("<Nodo Node_ID_Type=\"1\" ID_Primary=\"250\" ID_Secondary=\"99999999\" Cut_After=\"249\" "
                          "Node_State=\"1\" Ident_Num=\"1\">"
                          "<Variabile Enable=\"1\" Desc=\"max\" Type=\"25\" Fun_Field=\"3\" Dim=\"7\" Length=\"255\" "
                          "Unit=\"10\" StoNumber=\"4294967295\" Tariff=\"1048575\" VIFE=\"125\" Position=\"100\" "
                          "Post_Operation=\"12\" Scale=\"1\" Conv_Float=\"1\" BCDtoINT=\"1\" SWAP=\"1\" "
                          "TP_Mod_Regs=\"1\" ForceInteger32=\"1\"/></Nodo>"));
    Image image;
    // For product code 21 the value record ends with Position and Post_Operation bytes, making it
    // 27 bytes, so the end is 9 + 23 + 27 = 59.
    image.u8(0xC0).u32(9).u32(59);
    // ID_Secondary goes in big-endian. Cut_After 249 is stored plus one as 250, just as 0 became 1
    // in one_meter_section.
    image.u8(1).be32(99999999).u16(1).u32(32).u8(0).u8(0).u8(1).u16(0).u8(1).u16(1).u8(0).u8(0).u8(0).u8(250);
    // every option bit; a converted value takes 4 bytes; no scale byte for product code 21
    image.u8(25).u8(3).u8(13).u16(5).u8(0).u16(9).u8(10).u32(0xFFFFFFFF).u32(0xFFFFF).u8(125).u8(0x1F).u8(255)
        .u8(0).u32(59).u8(100).u8(12);
    // Trailer for product code 21: 1024 data bytes, one node, working mode 0.
    default_trailer(image, 1024, 1, 0);
    EXPECT_EQ(project.bank(21, "bank2.bin"), image.bytes);
}

TEST(MBusMeterSection, EmptyNetworkAndSingleSlaveMode) {
    test::Project project;
    project.write_parameters(with(kMeterLine, {{"Working_mode", "1"}}));
    project.write("M_Bus.xml", network(""));
    Image empty;
    // With no nodes both header fields hold 9, the byte right after the header.
    empty.u8(0xC0).u32(9).u32(9);
    default_trailer(empty, 1439, 0, 1);
    EXPECT_EQ(project.bank(10, "bank2.bin"), empty.bytes);

    project.write("M_Bus.xml",
                  network("<Nodo ID_Primary=\"1\" Node_State=\"1\"><Variabile Enable=\"1\" Desc=\"a\" Type=\"0\" "
                          "Fun_Field=\"0\" Dim=\"0\"/></Nodo>"
                          "<Nodo ID_Primary=\"2\" Node_State=\"1\"><Variabile Enable=\"1\" Desc=\"b\" Type=\"0\" "
                          "Fun_Field=\"0\" Dim=\"1\" Scale=\"1\"/></Nodo>"));
    Image two;
    // 107 = 9 + 2 × 23 + 2 × 26. Node records come first, so the first node's value starts at 55
    // and the second's at 81.
    two.u8(0xC0).u32(9).u32(107);
    // In single slave mode both nodes put their node state at 4 and their value at 5, sharing the
    // same offsets instead of following each other.
    two.u8(0).be32(1).u16(1).u32(55).u8(0).u8(0).u8(1).u16(4).u8(0).u16(5).u8(0).u8(0).u8(0).u8(250);
    two.u8(0).be32(2).u16(1).u32(81).u8(0).u8(0).u8(1).u16(4).u8(0).u16(5).u8(0).u8(0).u8(0).u8(250);
    two.u8(0).u8(0).u8(1).u16(5).u8(0).u16(6).u8(0).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0).u32(107).u8(1);
    // Dim 1 with Scale takes 2 bytes from 5 with the scale byte at 7, while Dim 0 above takes one
    // byte, from 5 to 6.
    two.u8(0).u8(0).u8(2).u16(5).u8(1).u16(7).u8(0).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0).u32(107).u8(1);
    default_trailer(two, 1439, 2, 1);
    EXPECT_EQ(project.bank(10, "bank2.bin"), two.bytes);
}

TEST(MBusSnmpEntries, FixedMapPublishesEveryItemWithItsFixedSize) {
    test::Project project;
    project.write(
        "M_Bus.xml",
        network("<Nodo ID_Primary=\"7\" Node_State=\"1\" Ident_Num=\"1\" NS_Community_Name=\"public\" "
                "NS_OnTimer=\"1\" NS_Timer=\"30\" NS_Desc=\"State of the heat meter\" NS_IP_Add=\"192.168.1.300\" "
                "IN_OnTimer=\"0\" IN_Timer=\"5\" IN_Community_Name=\"c\" IN_Desc=\"id\" IN_IP_Add=\"10.0.0.1\">"
                "<Variabile Enable=\"1\" Desc=\"e\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\" Scale=\"1\" BCDtoINT=\"1\" "
                "Var_Community_Name=\"private\" Var_Timer=\"60\" Var_Desc=\"Energy\" Var_IP_Add=\"1.2.3.4\"/>"
                "<Variabile Enable=\"0\" Desc=\"off\" Type=\"0\" Fun_Field=\"0\" Dim=\"1\" Var_OnTimer=\"1\"/>"
                "</Nodo>"
                "<Nodo ID_Primary=\"8\" Node_State=\"1\" NS_OnTimer=\"1\">"
                "<Variabile Enable=\"0\" Desc=\"x\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>"));
    // Without an SNMP_MAP key, image 3 holds the fixed-map entries.
    const std::vector<BankFile> files = project.build(21);
    ASSERT_EQ(files.size(), 4u);

    Image entries;
    // node state: 3 bytes at 0, timed every 30 s; the description cut to 15 characters; octet 300 stored as 0
    entries.u16(0).u16(0).u16(24).u8(0).u8(4).u32(30).text("public", 16).text("State of the he", 16)
        .u8(0).u8(1).u8(168).u8(192);
    // identification number: 8 bytes at 3, no timer bit
    entries.u16(3).u16(0).u16(64).u8(0).u8(0).u32(5).text("c", 16).text("id", 16).u8(1).u8(0).u8(0).u8(10);
    // the value: 20 bytes at 11; without Var_OnTimer no timer bit
    entries.u16(11).u16(0).u16(160).u8(0).u8(0).u32(60).text("private", 16).text("Energy", 16)
        .u8(4).u8(3).u8(2).u8(1);
    // The disabled variable publishes nothing, even with Var_OnTimer. The second node, whose only
    // variable is disabled, publishes nothing despite NS_OnTimer.
    EXPECT_EQ(files[3].bytes, entries.bytes);
    EXPECT_EQ(files[1].bytes[760], 3);
    EXPECT_EQ(files[1].bytes[764], 0);

    // The meter section of the same network: fixed sizes, no option bits, no scale byte.
    Image image;
    image.u8(0xC0).u32(9).u32(59);
    // Fixed sizes shift the data: node state is 3 bytes at 0, identification is 8 bytes at 3, and
    // the value starts at 11.
    image.u8(0).be32(7).u16(1).u32(32).u8(0).u8(0).u8(1).u16(0).u8(1).u16(3).u8(0).u8(0).u8(0).u8(250);
    // The value is 20 bytes, so the next free byte is 31. The record is the 27-byte code-21 form,
    // so 9 + 23 + 27 = 59.
    image.u8(0).u8(0).u8(1).u16(11).u8(0).u16(31).u8(0).u32(0).u32(0).u8(0).u8(0).u8(0).u8(0).u32(59).u8(1).u8(0);
    EXPECT_EQ(files[2].bytes, image.bytes);
}

TEST(MBusMeterSection, WhatCannotBePlacedStopsTheCompileAndWritesNothing) {
    // 52 one-byte values: 52 bytes ordinarily, 1040 in a fixed SNMP map.
    std::string many;
    // 52 × 20 = 1040 bytes in a fixed map, past its 1024.
    for (int i = 0; i < 52; ++i) many += "<Variabile Enable=\"1\" Desc=\"v\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/>";
    std::string big_single_slave;
    for (int i = 0; i < 360; ++i) big_single_slave += "<Variabile Enable=\"1\" Desc=\"v\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>";
    // 256 nodes of one byte each: within the data area of single slave mode,
    // past the one byte that counts the nodes.
    std::string many_nodes;
    // IDs cycle from 1 to 250, so some repeat; the expected failure concerns the 256 nodes, not
    // the IDs.
    for (int i = 0; i < 256; ++i)
        many_nodes += "<Nodo ID_Primary=\"" + std::to_string(i % 250 + 1) +
                      "\"><Variabile Enable=\"1\" Desc=\"v\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>";
    struct Case {
        const char* name;
        int product_code;
        Keys keys;
        std::string network;
        std::string message;
    };
    // Each case's keys select the mode or map whose limit is crossed. Messages must match whole,
    // including the 1-based node and variable numbers and the ID.
    const Case cases[] = {
        {"fixed SNMP map over 1024 bytes", 21, with(kMeterLine, {{"SNMP_MAP", "Fixed"}}),
         network("<Nodo ID_Primary=\"1\">" + many + "</Nodo>"),
         "Error!! Bytes Used for the configuration are more of 1024"},
        {"single slave mode past the data area", 10, with(kMeterLine, {{"Working_mode", "1"}}),
         network("<Nodo ID_Primary=\"1\">" + big_single_slave + "</Nodo>"),
         "Error!! Bytes Used for the configuration are more of 1440"},
        {"more nodes than the node count holds", 10, with(kMeterLine, {{"Working_mode", "1"}}), network(many_nodes),
         "M_Bus.xml: 256 nodes polled, more than the converter's node count holds (255)"},
        {"a length one byte cannot hold", 10, kMeterLine,
         network("<Nodo ID_Primary=\"4\"><Variabile Enable=\"1\" Desc=\"v\" Type=\"0\" Fun_Field=\"0\" Dim=\"7\" "
                 "Length=\"300\"/></Nodo>"),
         "M_Bus.xml, node 1 (ID 4), variable 1: Length 300 does not fit its field (0 ... 255)"},
        {"a variable without its dimension", 10, kMeterLine,
         network("<Nodo ID_Primary=\"4\"><Variabile Enable=\"1\" Desc=\"v\" Type=\"0\" Fun_Field=\"0\"/></Nodo>"),
         "The M-Bus network file cannot be read whole:\nNode 1 (ID 4), variable 1: Dim is missing or not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Project project;
        project.write_parameters(c.keys);
        project.write("M_Bus.xml", c.network);
        // A file from an earlier build must survive unchanged, and the directory count proves no
        // other file appeared in bin.
        braidor::test::write_file(project.folder() / "bin" / "bank.bin", "earlier");
        const auto compiled = compile_project(c.product_code, project.files(c.product_code));
        ASSERT_FALSE(compiled.ok());
        EXPECT_EQ(compiled.failure().message, c.message);
        EXPECT_EQ(braidor::test::read_file(project.folder() / "bin" / "bank.bin"), "earlier");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project.folder() / "bin"),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

}  // namespace
}  // namespace braidor::compiler
