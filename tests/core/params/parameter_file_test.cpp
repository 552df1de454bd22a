// Reading and writing ParGen.xml: the reading rule of every kind of key, the
// starting values, what is written, and the round trip for every variant.

#include <gtest/gtest.h>

#include "app/variant.h"
#include "params/parameter_document.h"
#include "params/parameter_file.h"
#include "params_test_support.h"
#include "support/test_support.h"

namespace braidor::params {
namespace {

using braidor::test::read_file;
using braidor::test::ScratchDir;
using braidor::test::write_file;

// Wraps element texts in a bare Par_Gen root with nothing before or after it, the smallest
// document the table cases need.
std::string par_gen(const std::string& keys) { return "<Par_Gen>" + keys + "</Par_Gen>"; }

// Writes the text to a scratch ParGen.xml and loads it by path, then parses the same text in
// memory and reads parameters from that document. Both routes must give equal values, so every
// case tests the file loader and the in-memory reader together. The load must report
// FileState::read, so only well-formed texts may be passed.
ParameterSet read_text(int product_code, const std::string& file_text) {
    ScratchDir dir;
    write_file(dir / "ParGen.xml", file_text);
    LoadedParameters loaded = load_parameters(test::variant(product_code), dir / "ParGen.xml");
    EXPECT_EQ(loaded.state, FileState::read) << file_text;
    // The same contents read from memory give the same values.
    ParameterDocument in_memory;
    EXPECT_EQ(in_memory.load_text(file_text).state, XmlLoadState::ok) << file_text;
    EXPECT_TRUE(read_parameters(test::variant(product_code), in_memory) == loaded.values) << file_text;
    return loaded.values;
}

// Each case compares stored_text, the stored form rather than what a control shows. For example,
// SERIAL_BAUDRATE "11" lies beyond position 10 and falls back to the default 7, while
// SERIAL_PARITY "002" is read as position 2.
TEST(ParameterFileReading, EachKindFollowsItsRule) {
    struct Case {
        int product_code;
        std::string keys;  // element texts inside Par_Gen
        std::string field;
        std::string expected;  // stored form of the value after reading
    };
    // The SNMP version is stored as a position, 0 for version 1 through 2 for version 3. With no
    // flags it stays 2. When SNMP_VERSION1 and SNMP_VERSION3 both read "1", the later one wins and
    // gives 2. A flag reading "yes" does not count, so the default 2 remains.
    const Case cases[] = {
        // numbers and texts keep their text exactly as typed
        {9, "<PROFINET_NB_IN>007</PROFINET_NB_IN>", "PROFINET_NB_IN", "007"},
        {9, "<PROFINET_NB_IN> 12 </PROFINET_NB_IN>", "PROFINET_NB_IN", " 12 "},
        {9, "<PROFINET_NB_IN>abc</PROFINET_NB_IN>", "PROFINET_NB_IN", "abc"},
        {9, "<PROFINET_NB_IN/>", "PROFINET_NB_IN", ""},
        {9, "<PROFINET_NAME_STA>   </PROFINET_NAME_STA>", "PROFINET_NAME_STA", "   "},
        {9, "<PROFINET_NAME_STA>a&amp;b &lt;c&gt;</PROFINET_NAME_STA>", "PROFINET_NAME_STA", "a&b <c>"},
        {9, "", "PROFINET_IP4", "5"},
        // flags only on "1"
        {9, "<PROFINET_EN_GAT>1</PROFINET_EN_GAT>", "PROFINET_EN_GAT", "1"},
        {9, "<PROFINET_EN_GAT>true</PROFINET_EN_GAT>", "PROFINET_EN_GAT", "0"},
        {9, "<PROFINET_EN_GAT>01</PROFINET_EN_GAT>", "PROFINET_EN_GAT", "0"},
        {9, "<PROFINET_EN_GAT> 1</PROFINET_EN_GAT>", "PROFINET_EN_GAT", "0"},
        {5, "<MODBUS_SLAVE_READ_INPUT_REG>x</MODBUS_SLAVE_READ_INPUT_REG>", "MODBUS_SLAVE_READ_INPUT_REG", "0"},
        // list positions: a number within the list, else the default
        {9, "<SERIAL_BAUDRATE>7</SERIAL_BAUDRATE>", "SERIAL_BAUDRATE", "7"},
        {9, "<SERIAL_BAUDRATE>10</SERIAL_BAUDRATE>", "SERIAL_BAUDRATE", "10"},
        {9, "<SERIAL_BAUDRATE>abc</SERIAL_BAUDRATE>", "SERIAL_BAUDRATE", "7"},
        {9, "<SERIAL_PARITY>abc</SERIAL_PARITY>", "SERIAL_PARITY", "0"},
        {9, "<SERIAL_PARITY>002</SERIAL_PARITY>", "SERIAL_PARITY", "2"},
        {9, "<SERIAL_BAUDRATE>11</SERIAL_BAUDRATE>", "SERIAL_BAUDRATE", "7"},
        {9, "<SERIAL_BAUDRATE>-1</SERIAL_BAUDRATE>", "SERIAL_BAUDRATE", "7"},
        {0, "<CAN_BAUDRATE>3</CAN_BAUDRATE>", "CAN_BAUDRATE", "3"},
        // choice texts: trimmed, upper-cased, else the first item
        {15, "<SNMP_VER3_SECURITY_LEVEL> auth priv </SNMP_VER3_SECURITY_LEVEL>", "SNMP_VER3_SECURITY_LEVEL",
         "Auth Priv"},
        {15, "<SNMP_VER3_SECURITY_LEVEL>auth-priv</SNMP_VER3_SECURITY_LEVEL>", "SNMP_VER3_SECURITY_LEVEL",
         "NoAuth NoPriv"},
        {15, "<SNMP_VER3_SECURITY_LEVEL>AUTH NOPRIV</SNMP_VER3_SECURITY_LEVEL>", "SNMP_VER3_SECURITY_LEVEL",
         "Auth NoPriv"},
        {15, "<SNMP_VER3_AUTHORITY_MODE>sha</SNMP_VER3_AUTHORITY_MODE>", "SNMP_VER3_AUTHORITY_MODE", "SHA"},
        {15, "<SNMP_VER3_AUTHORITY_MODE>SHA1</SNMP_VER3_AUTHORITY_MODE>", "SNMP_VER3_AUTHORITY_MODE", "MD5"},
        {15, "<SNMP_VER3_PRIVACY_MODE>\taes\n</SNMP_VER3_PRIVACY_MODE>", "SNMP_VER3_PRIVACY_MODE", "AES"},
        {21, "<SNMP_MAP>variable</SNMP_MAP>", "SNMP_MAP", "Variable"},
        {21, "<SNMP_MAP>1</SNMP_MAP>", "SNMP_MAP", "Fixed"},
        // the SNMP version: 3 unless a flag reads "1", the last such flag wins
        {15, "", "SNMP_VERSION", "2"},
        {15, "<SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>1</SNMP_VERSION3>", "SNMP_VERSION", "2"},
        {15, "<SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2>", "SNMP_VERSION", "1"},
        {15, "<SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>0</SNMP_VERSION3>", "SNMP_VERSION", "0"},
        {20, "<SNMP_VERSION2>1</SNMP_VERSION2>", "SNMP_VERSION", "1"},
        {15, "<SNMP_VERSION1>yes</SNMP_VERSION1><SNMP_VERSION3>0</SNMP_VERSION3>", "SNMP_VERSION", "2"},
        // values that the variant fixes ignore what is stored
        {9, "<PROFINET_PORT>1234</PROFINET_PORT>", "PROFINET_PORT", "34964"},
        {0, "<PROFINET_PORT>1234</PROFINET_PORT>", "PROFINET_PORT", "1234"},
        {0, "", "PROFINET_PORT", "2000"},
        {13, "<EtherNetIP_PORT>80</EtherNetIP_PORT>", "EtherNetIP_PORT", "44818"},
        {3, "<PROFIBUS_SLAVE_BAUDRATE>5</PROFIBUS_SLAVE_BAUDRATE>", "PROFIBUS_SLAVE_BAUDRATE", "0"},
        {30, "<SNMP_MapType>0</SNMP_MapType>", "SNMP_MapType", "1"},
        {18, "<SNMP_MapType>0</SNMP_MapType>", "SNMP_MapType", "0"},
        {21, "<PROFINET_NB_OUT>77</PROFINET_NB_OUT>", "PROFINET_NB_OUT", "1024"},
        {21, "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>", "PROFINET_AUTO_CALC_BYTE", "0"},
        {10, "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>", "PROFINET_AUTO_CALC_BYTE", "1"},
        // DMX: "0" is IN, any other text OUT; the channel count from the matching byte count
        {22, "<PROFINET_NB_IN>1</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE>",
         "DMX_CHANNELS", "100"},
        {22, "<PROFINET_NB_IN>1</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE>",
         "DMX_TYPE", "0"},
        {22, "<PROFINET_NB_IN>64</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>00</DMX_TYPE>",
         "DMX_CHANNELS", "64"},
        {22, "<DMX_TYPE>00</DMX_TYPE>", "DMX_TYPE", "1"},
        {29, "<DMX_TYPE>0</DMX_TYPE>", "DMX_CHANNELS", "512"},
    };
    // For DMX, type "0" (IN) takes its channel count from PROFINET_NB_OUT, so 100. Type "00"
    // counts as OUT, stores "1" and takes the count from PROFINET_NB_IN, so 64.
    for (const Case& c : cases) {
        const ParameterSet values = read_text(c.product_code, par_gen(c.keys));
        EXPECT_EQ(values.stored_text(c.field), c.expected) << c.product_code << " " << c.keys;
    }
}

// Each prefix, followed by the version comment that written files end with, must still leave the
// keys visible to the reader.
TEST(ParameterFileReading, WhatPrecedesTheRootDoesNotHideTheKeys) {
    const std::string keys = "<PROFINET_IP4>7</PROFINET_IP4><SERIAL_PARITY>2</SERIAL_PARITY>";
    const std::string prefixes[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<!--edited by hand-->",
        "<?editor keep?>",
        "<!DOCTYPE Par_Gen>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a -->\r\n",
        "\n  ",
    };
    for (const std::string& prefix : prefixes) {
        const ParameterSet values = read_text(9, prefix + par_gen(keys) + "<!--SW_VERSION = 1.101-->");
        EXPECT_EQ(values.text("PROFINET_IP4"), "7") << prefix;
        EXPECT_EQ(values.item("SERIAL_PARITY"), 2) << prefix;
    }
    // Keys are found by name under whatever the document element is called.
    EXPECT_EQ(read_text(9, "<Other>" + keys + "</Other>").text("PROFINET_IP4"), "7");
}

// A missing file gives FileState::absent with new-project values and no confirmation. A file with
// an unclosed root gives unreadable, asks before saving and carries a problem text. Its values
// take nothing from the file: PROFINET_IP1 stays 192, not 10. Fields fall back to the "absent"
// column, which can differ from a new project; EtherNetIP_IP4 is 10 new but 5 when the key is
// missing.
TEST(ParameterFileReading, MissingFileStartsANewProjectAndBrokenFileAsksBeforeSaving) {
    ScratchDir dir;
    const auto path = dir / "ParGen.xml";
    struct Case {
        int product_code;
        const char* field;
        std::string fresh;  // a new project
        std::string absent;  // a file without the key
    };
    const Case cases[] = {
        {5, "MODBUS_SLAVE_READ_INPUT_REG", "1", "0"},
        {12, "Modbus_TCP_Slave_READ_INPUT_REG", "1", "0"},
        {13, "EtherNetIP_IP4", "10", "5"},
        {18, "SNMP_MapType", "1", "0"},
        {19, "SNMP_MapType", "1", "0"},
        {16, "SNMP_MapType", "0", "0"},
        {9, "PROFINET_NB_IN", "500", "500"},
        {13, "PROFINET_NB_OUT", "496", "496"},
        {20, "PROFINET_NB_IN", "1439", "1439"},
        {20, "SNMP_IP4", "11", "11"},
        {31, "Ethernet_IP4", "10", "10"},
        {22, "DMX_CHANNELS", "512", "512"},
    };
    for (const Case& c : cases) {
        // The previous iteration left the broken file behind, so removing it makes each case start
        // with no file.
        std::filesystem::remove(path);
        const LoadedParameters none = load_parameters(test::variant(c.product_code), path);
        EXPECT_EQ(none.state, FileState::absent);
        EXPECT_FALSE(none.save_needs_confirmation());
        EXPECT_EQ(none.values.stored_text(c.field), c.fresh) << c.product_code << " " << c.field;

        write_file(path, "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1>");
        const LoadedParameters broken = load_parameters(test::variant(c.product_code), path);
        EXPECT_EQ(broken.state, FileState::unreadable);
        EXPECT_TRUE(broken.save_needs_confirmation());
        EXPECT_FALSE(broken.problem.empty());
        EXPECT_EQ(broken.values.text("PROFINET_IP1"), "192");
        EXPECT_EQ(broken.values.stored_text(c.field), c.absent) << c.product_code << " " << c.field;
        // The in-memory parser must reject the same text as malformed, with the same message as
        // the file loader's problem, and must hold no document afterwards.
        ParameterDocument in_memory;
        const XmlLoad from_memory = in_memory.load_text(read_file(path));
        EXPECT_EQ(from_memory.state, XmlLoadState::malformed);
        EXPECT_EQ(from_memory.message, broken.problem);
        EXPECT_FALSE(in_memory.loaded());
    }
    // Loading never touches the file, even when it cannot be read.
    EXPECT_EQ(read_file(path), "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1>");
}

// The exact text of a new product code 9 project: no declaration before the root and a version
// comment after it. Any change to a default, to the key order or to the trailer breaks this
// string.
TEST(ParameterFileWriting, ANewProjectOfTheReferenceBuild) {
    EXPECT_EQ(parameter_file_text(test::new_project(9)),
              "<Par_Gen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2>"
              "<PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1>"
              "<PROFINET_SM2>255</PROFINET_SM2><PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4>"
              "<PROFINET_GAT1>192</PROFINET_GAT1><PROFINET_GAT2>168</PROFINET_GAT2>"
              "<PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>"
              "<PROFINET_EN_GAT>0</PROFINET_EN_GAT><PROFINET_PORT>34964</PROFINET_PORT>"
              "<PROFINET_NAME_STA>devicename1</PROFINET_NAME_STA><PROFINET_NB_IN>500</PROFINET_NB_IN>"
              "<PROFINET_NB_OUT>500</PROFINET_NB_OUT><SERIAL_SERIAL>0</SERIAL_SERIAL>"
              "<SERIAL_BAUDRATE>7</SERIAL_BAUDRATE><SERIAL_PARITY>0</SERIAL_PARITY>"
              "<SERIAL_DATABITS>0</SERIAL_DATABITS></Par_Gen><!--SW_VERSION = 1.101-->");
}

// Each case edits a new project and looks for a run in the written text. DMX_CHANNELS 100 with
// type 0 is written as NB_IN 1 and NB_OUT 100. SNMP_VERSION position 1 becomes three flags with
// only SNMP_VERSION2 set. Choice positions become item texts such as AES. Fixed values such as
// port 34964 override the edit.
TEST(ParameterFileWriting, ValuesWithTheirOwnStorage) {
    struct Case {
        int product_code;
        std::vector<test::Edit> edits;
        std::string expected;  // a run of the written file
    };
    const Case cases[] = {
        {22, {{"DMX_TYPE", "0"}, {"DMX_CHANNELS", "100"}},
         "<PROFINET_NB_IN>1</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE>"},
        {29, {{"DMX_CHANNELS", "64"}},
         "<PROFINET_NB_IN>64</PROFINET_NB_IN><PROFINET_NB_OUT>1</PROFINET_NB_OUT><DMX_TYPE>1</DMX_TYPE>"},
        {15, {{"SNMP_VERSION", "1"}}, "<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2>"
                                       "<SNMP_VERSION3>0</SNMP_VERSION3>"},
        {15, {{"SNMP_VER3_SECURITY_LEVEL", "2"}, {"SNMP_VER3_PRIVACY_MODE", "1"}},
         "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"},
        {15, {{"SNMP_VER3_PRIVACY_MODE", "1"}}, "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"},
        {21, {{"PROFINET_NB_OUT", "12"}, {"PROFINET_AUTO_CALC_BYTE", "1"}},
         "<PROFINET_NB_OUT>1024</PROFINET_NB_OUT><PROFINET_AUTO_CALC_BYTE>0</PROFINET_AUTO_CALC_BYTE>"},
        {30, {{"SNMP_MapType", "0"}}, "<SNMP_MapType>1</SNMP_MapType>"},
        {9, {{"PROFINET_PORT", "1234"}}, "<PROFINET_PORT>34964</PROFINET_PORT>"},
        {9, {{"PROFINET_NB_IN", "007"}}, "<PROFINET_NB_IN>007</PROFINET_NB_IN>"},
    };
    for (const Case& c : cases) {
        const std::string file = parameter_file_text(test::new_project(c.product_code, c.edits));
        EXPECT_NE(file.find(c.expected), std::string::npos) << c.product_code << ": " << file;
    }
}

// Saving over a 20000-byte file must leave exactly the new text, so nothing of the longer old
// content remains.
TEST(ParameterFileWriting, ReplacesTheFileWholeAndReportsAFolderItCannotWrite) {
    ScratchDir dir;
    const auto path = dir / "ParGen.xml";
    write_file(path, std::string(20000, 'x'));
    ASSERT_TRUE(save_parameters(test::new_project(2), path));
    EXPECT_EQ(read_file(path), parameter_file_text(test::new_project(2)));
    // Only one entry may remain in the folder, so a save leaves no side file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A folder that does not exist makes the save fail with a non-empty message.
    const Status failed = save_parameters(test::new_project(2), dir / "missing" / "ParGen.xml");
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.message().empty());
}

// Every field away from its starting value, as a user could set it.
ParameterSet everything_changed(int product_code) {
    ParameterSet values = test::new_project(product_code);
    // n counts the fields, so each number and text gets a value distinct from every other field's.
    int n = 0;
    for (const KeyDescriptor& field : values.variant().fields()) {
        ++n;
        switch (field.kind) {
        case KeyKind::number:
            // The leading "0" checks that numbers keep their text as typed through a save and a
            // load; the third field becomes "03".
            values.set_text(field.key, "0" + std::to_string(n));
            break;
        case KeyKind::text:
            // Spaces at both ends, characters that XML must escape and non-ASCII bytes all have to
            // survive writing and reading.
            values.set_text(field.key, " <&>\"' \xC3\xA9" + std::to_string(n));
            break;
        case KeyKind::flag:
            values.set_flag(field.key, !values.flag(field.key));
            break;
        case KeyKind::index:
        case KeyKind::choice:
            // Moves to the next item and wraps from the last back to 0. A one-item list stays at
            // 0, since (0 + 1) % 1 is 0.
            values.set_item(field.key, (values.item(field.key) + 1) % static_cast<int>(field.items.size()));
            break;
        }
    }
    return values;
}

// For every product code, both a new project and the fully changed set must survive a save and a
// load with equal values.
TEST(ParameterFileRoundTrip, WhatIsWrittenReadsBackForEveryProductCode) {
    ScratchDir dir;
    const auto path = dir / "ParGen.xml";
    for (const int code : app::product_codes()) {
        for (const ParameterSet& written : {test::new_project(code), everything_changed(code)}) {
            ASSERT_TRUE(save_parameters(written, path)) << code;
            const LoadedParameters read = load_parameters(test::variant(code), path);
            EXPECT_EQ(read.state, FileState::read) << code;
            EXPECT_TRUE(read.values == written) << code << "\n" << read_file(path);
            // Writing the read values again must reproduce the saved file byte for byte.
            EXPECT_EQ(parameter_file_text(read.values), read_file(path)) << code;
        }
    }
}

}  // namespace
}  // namespace braidor::params
