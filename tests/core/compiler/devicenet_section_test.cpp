// The DeviceNet master's section (product code 1): node entries, the
// reserve and the input and output map words compared whole with images
// worked out by hand, the counts in the main block, and the network and
// offset rows the compile refuses without touching an earlier bank file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The bank starts with this 14336-byte section: 2048 bytes of node entries and reserve, then two
// maps of 1536 four-byte words. The main block follows, so main_number and section_of index from
// here.
constexpr std::size_t kSection = 14336;

// One expected 16-byte node entry; reset_bits has bit 0 for Reset_DeviceNet and bit 1 for
// Reset_PROFINET, and each position is the sum of that direction's byte counts of the nodes before
// it.
struct Node {
    std::uint8_t id;
    std::uint16_t bytes_in, bytes_out, reset_bits, in_position, out_position;
};
// One expected map word: source is the node's ID times 1024 plus the byte's index in its node,
// position is that byte's offset; ID 5 byte 2 at offset $10 gives {5122, 16}.
struct Word {
    std::uint16_t source, position;
};

Bytes section(const std::vector<Node>& nodes, const std::vector<Word>& in, const std::vector<Word>& out) {
    // 64 node entries of 16 bytes, then a 1024-byte zero reserve, 2048 bytes in all; entry bytes 1
    // to 3 and 8 to 9 stay zero.
    Bytes image(64 * 16 + 1024, 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        image[16 * i] = n.id;
        test::put(image, {16 * i + 4, 2, n.bytes_in});
        test::put(image, {16 * i + 6, 2, n.bytes_out});
        test::put(image, {16 * i + 10, 2, n.reset_bits});
        test::put(image, {16 * i + 12, 2, n.in_position});
        test::put(image, {16 * i + 14, 2, n.out_position});
    }
    for (const auto* words : {&in, &out}) {
        // The input map, then the output map, each preset to 0xFF bytes so every word past the
        // given ones reads as unused.
        Bytes map(1536 * 4, 0xFF);
        for (std::size_t i = 0; i < words->size(); ++i) {
            test::put(map, {4 * i, 2, (*words)[i].source});
            test::put(map, {4 * i + 2, 2, (*words)[i].position});
        }
        image.insert(image.end(), map.begin(), map.end());
    }
    return image;
}

std::string network(const std::string& rows) { return "<DNET_Net><!--SW_VERSION = 1.103-->" + rows + "</DNET_Net>"; }
// Reset flags default to N, so such a row has reset bits 0.
std::string node_row(const std::string& id, const std::string& in, const std::string& out,
                     const std::string& reset_devicenet = "N", const std::string& reset_profinet = "N") {
    return "<row ID=\"" + id + "\" NB_IN=\"" + in + "\" NB_OUT=\"" + out + "\" Reset_DeviceNet=\"" + reset_devicenet +
           "\" Reset_PROFINET=\"" + reset_profinet + "\" Mnemonic=\"slave\"/>";
}
using Offsets = std::vector<std::string>;
// One Nodo_DNET element, matched to the DNETM_Net.xml row of the same place; its row k gives the
// offset of byte k of that node.
std::string offsets_node(const Offsets& in, const Offsets& out) {
    std::string text = "<Nodo_DNET><ByteIN>";
    for (const std::string& o : in) text += "<row Offset=\"" + o + "\" Mnemonic=\"\"/>";
    text += "</ByteIN><ByteOUT>";
    for (const std::string& o : out) text += "<row Offset=\"" + o + "\" Mnemonic=\"\"/>";
    return text + "</ByteOUT></Nodo_DNET>";
}
std::string offsets(const std::string& nodes) { return "<Define_Offset>" + nodes + "</Define_Offset>"; }

std::uint32_t main_number(const Bytes& bank, std::size_t offset) {
    const std::size_t at = kSection + offset;
    // The top byte is cast before shifting by 24 so a byte of 0x80 or more does not overflow int.
    return bank[at] | (bank[at + 1] << 8) | (bank[at + 2] << 16) | (static_cast<std::uint32_t>(bank[at + 3]) << 24);
}

Bytes section_of(const Bytes& bank) {
    EXPECT_EQ(bank.size(), kSection + 2048);
    // Clamping the copy lets a short bank give a short, unequal section instead of reading past
    // its end.
    return Bytes(bank.begin(), bank.begin() + static_cast<std::ptrdiff_t>(std::min(bank.size(), kSection)));
}

TEST(DeviceNetSection, WithoutTablesNodesAndReserveAreZeroAndEveryMapWordUnused) {
    test::Project project;
    const Bytes bank = project.bank(1, "bank.bin");
    EXPECT_EQ(section_of(bank), section({}, {}, {}));
    // Main-block offsets 124, 136 and 140 hold the node count and the numbers of input and output
    // words, as the later tests show.
    for (std::size_t offset : {124, 136, 140}) EXPECT_EQ(main_number(bank, offset), 0u) << offset;
}

TEST(DeviceNetSection, NodesAndTheirMappedBytes) {
    test::Project project;
    project.write("DNETM_Net.xml", network(node_row("5", "3", "2", "Y", "N") + node_row("63", "2", "0", " y ", "Y") +
                                           node_row("$0", "0", "1")));
    // Rows beyond a node's byte count and offsets that are not a byte of 0
    // or more give no word; the third node has no offsets at all.
    project.write("DNETM_DefOff.xml", offsets(offsets_node({"0", "None", "$10", "7"}, {"4", "5"}) +
                                              offsets_node({"1", "-1"}, {"9"})));
    const Bytes bank = project.bank(1, "bank.bin");
    // " y " counts as Y, so node 63 has reset bits 3. Its positions 3 and 2 are node 5's byte
    // counts, and the third node's 5 and 2 add node 63's. Input words are ID 5 bytes 0 and 2 ($10
    // is 16) and ID 63 byte 0 (64512 = 63 * 1024).
    EXPECT_EQ(section_of(bank), section({{5, 3, 2, 1, 0, 0}, {63, 2, 0, 3, 3, 2}, {0, 0, 1, 0, 5, 2}},
                                        {{5120, 0}, {5122, 16}, {64512, 1}}, {{5120, 4}, {5121, 5}}));
    EXPECT_EQ(main_number(bank, 124), 3u);
    // Node 63's output offset 9 gives no word, since it has no output bytes, leaving two output
    // words.
    EXPECT_EQ(main_number(bank, 136), 3u);
    EXPECT_EQ(main_number(bank, 140), 2u);
}

TEST(DeviceNetSection, SixtyFourNodesFillBothMaps) {
    test::Project project;
    std::string rows, nodes;
    std::vector<Node> expected_nodes;
    std::vector<Word> in, out;
    for (int n = 0; n < 64; ++n) {
        rows += node_row(std::to_string(n), "24", "24");
        Offsets in_offsets, out_offsets;
        for (int j = 0; j < 24; ++j) {
            // 24 bytes each way for 64 nodes make 1536 words, exactly filling both maps; modulo
            // 1438 keeps offsets in 0 ... 1437, the output ones counted down.
            in_offsets.push_back(std::to_string((24 * n + j) % 1438));
            out_offsets.push_back(std::to_string(1437 - (24 * n + j) % 1438));
            in.push_back({static_cast<std::uint16_t>(1024 * n + j), static_cast<std::uint16_t>((24 * n + j) % 1438)});
            out.push_back({static_cast<std::uint16_t>(1024 * n + j),
                           static_cast<std::uint16_t>(1437 - (24 * n + j) % 1438)});
        }
        nodes += offsets_node(in_offsets, out_offsets);
        // Every earlier node has 24 bytes each way, so node n's positions are 24n.
        expected_nodes.push_back({static_cast<std::uint8_t>(n), 24, 24, 0, static_cast<std::uint16_t>(24 * n),
                                  static_cast<std::uint16_t>(24 * n)});
    }
    project.write("DNETM_Net.xml", network(rows));
    project.write("DNETM_DefOff.xml", offsets(nodes));
    const Bytes bank = project.bank(1, "bank.bin");
    EXPECT_EQ(section_of(bank), section(expected_nodes, in, out));
    EXPECT_EQ(main_number(bank, 124), 64u);
    EXPECT_EQ(main_number(bank, 136), 1536u);
    EXPECT_EQ(main_number(bank, 140), 1536u);
}

TEST(DeviceNetSection, LargestByteCountsAndPositions) {
    test::Project project;
    project.write("DNETM_Net.xml", network(node_row("63", "65535", "65535", "Y", "Y") + node_row("62", "1", "1")));
    project.write("DNETM_DefOff.xml", offsets(offsets_node({"None", "65535"}, {"1023"}) +
                                              offsets_node({"65535"}, {"0"})));
    // Node 63's 65535 bytes each way put node 62 at positions 65535, the largest a field holds;
    // node 63's input byte 0 has no offset, so its one input word is byte 1, source 64513.
    EXPECT_EQ(section_of(project.bank(1, "bank.bin")),
              section({{63, 65535, 65535, 3, 0, 0}, {62, 1, 1, 0, 65535, 65535}},
                      {{64513, 65535}, {63488, 65535}}, {{64512, 1023}, {63488, 0}}));
}

std::map<std::string, Bytes> files_in(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    // Each entry of the folder, without recursing, is mapped by file name to its bytes, so the
    // comparison also catches extra files.
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string text = braidor::test::read_file(item.path());
        files[item.path().filename().string()] = Bytes(text.begin(), text.end());
    }
    return files;
}

TEST(DeviceNetSection, RowsThatCannotBeEncodedStopTheCompileAndLeaveTheBankFile) {
    struct Case {
        std::string net;
        std::string offsets;
        const char* message;
    };
    std::string full_in;
    // Node 0 has 25 input bytes and the others 24, so with every byte at offset 3 the 1537th word
    // is byte 23 of the 64th node, one past the input map.
    for (int n = 0; n < 64; ++n) full_in += node_row(std::to_string(n), n == 0 ? "25" : "24", "0");
    std::string full_offsets;
    for (int n = 0; n < 64; ++n) full_offsets += offsets_node(Offsets(n == 0 ? 25 : 24, "3"), {});
    // 1024 bytes without an offset, then one offset at byte 1024, the first byte a node cannot
    // map.
    Offsets beyond_1024(1024, "None");
    beyond_1024.push_back("5");
    std::string rows65;
    // 65 rows all using ID 1; the refusal is for the row count, reported at row 65.
    for (int n = 0; n < 65; ++n) rows65 += node_row("1", "0", "0");
    // In the 65535 case the second node's position 65535 still fits, but the third's would be
    // 65536.
    const Case cases[] = {
        {network(node_row("1", "2", "2") + "<row NB_IN=\"1\" NB_OUT=\"1\"/>"), "",
         "DNETM_Net.xml row 2: ID is missing"},
        {network(node_row("1", "two", "2")), "", "DNETM_Net.xml row 1: NB_IN \"two\" is not a whole number"},
        {network(node_row("1", "2", "65536")), "", "DNETM_Net.xml row 1: NB_OUT 65536 does not fit its field (0 ... 65535)"},
        {network(node_row("64", "2", "2")), "", "DNETM_Net.xml row 1: ID 64 is not a DeviceNet MAC ID (0 ... 63)"},
        {network(rows65), "", "DNETM_Net.xml row 65: the table holds 65 rows, more than the 64 it can have"},
        {network(node_row("1", "65535", "0") + node_row("2", "1", "0") + node_row("3", "1", "0")), "",
         "DNETM_Net.xml row 3: the nodes before it have 65536 input bytes, more than the 65535 its position can hold"},
        {network(node_row("7", "2", "2")), offsets(offsets_node({"1", "2"}, {"0", "65536"})),
         "DNETM_DefOff.xml, node 1 (ID 7), ByteOUT byte 1: the offset 65536 does not fit its field (0 ... 65535)"},
        {network(node_row("7", "1025", "0")), offsets(offsets_node(beyond_1024, {})),
         "DNETM_DefOff.xml, node 1 (ID 7), ByteIN byte 1024: the converter maps only the first 1024 bytes of a node"},
        {network(full_in), offsets(full_offsets),
         "DNETM_DefOff.xml, node 64 (ID 63), ByteIN byte 23: the converter maps at most 1536 input bytes"},
    };
    for (const Case& c : cases) {
        test::Project project;
        // An earlier bank file in bin; the refused compile must leave it the only file there, with
        // its bytes unchanged.
        braidor::test::write_file(project.folder() / "bin" / "bank.bin", "earlier");
        project.write("DNETM_Net.xml", c.net);
        // Cases with no offsets text write no DNETM_DefOff.xml at all.
        if (!c.offsets.empty()) project.write("DNETM_DefOff.xml", c.offsets);
        const auto compiled = compile_project(1, project.files(1));
        // ASSERT_FALSE ends the test before failure() is read from a result that succeeded.
        ASSERT_FALSE(compiled.ok()) << c.message;
        EXPECT_EQ(compiled.failure().message, c.message);
        EXPECT_EQ(files_in(project.folder() / "bin"),
                  (std::map<std::string, Bytes>{{"bank.bin", Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}}}))
            << c.message;
    }
}

}  // namespace
}  // namespace braidor::compiler
