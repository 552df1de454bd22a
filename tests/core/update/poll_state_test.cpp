/*
 * Checks the converter poll protocol through its separate pieces. It covers the command datagrams
 * each request is built into, and the PollState that matches incoming datagrams against the last
 * command sent and the converter's address and port. It also covers the project-file readers that
 * give the converter address and one description per poll row, and a real UDP endpoint on
 * loopback. The PollState tests first set the converter and record a sent command, since
 * take_reply accepts nothing before both. Each reply is then checked both by its ReplyEffect and
 * by the table it changes.
 */
#include <gtest/gtest.h>

#include "app/ui_text.h"
#include "support/test_support.h"
#include "update/datagram_endpoint.h"
#include "update/poll_rows.h"
#include "update/poll_state.h"

namespace braidor::update {
namespace {

// Converter address used by the PollState helpers below; datagrams from any other address are
// expected to be dropped.
constexpr std::array<std::uint8_t, 4> kConverter = {192, 168, 0, 5};

// Builds a PollState that has a converter and an outstanding command, the state take_reply needs
// before it accepts a reply.
PollState asking(PollCommand command) {
    PollState state;
    state.set_converter(kConverter, kConverterCommandPort);
    state.sent(command);
    return state;
}

// Feeds bytes as if they came from the expected converter address and command port, so only the
// content decides the effect.
ReplyEffect reply(PollState& state, Datagram bytes) {
    return state.take_reply(kConverter, kConverterCommandPort, bytes);
}

TEST(PollState, CommandDatagrams) {
    // Read requests are a single command byte; the transparent write adds one byte that is 1 for
    // on and 0 for off.
    EXPECT_EQ(read_status_command(), Datagram{0xB0});
    EXPECT_EQ(read_errors_command(), Datagram{0xB2});
    EXPECT_EQ(read_transparent_command(), Datagram{0xB4});
    EXPECT_EQ(write_transparent_command(true), (Datagram{0xB3, 1}));
    EXPECT_EQ(write_transparent_command(false), (Datagram{0xB3, 0}));

    std::array<bool, kPollRows> disabled{};
    disabled[8] = true;  // poll 9
    // The status write is 130 bytes: the command byte, then flag bits packed eight polls per byte
    // from byte 1. Poll 9 is index 8, so it lands in byte 1 + 8 / 8 = 2, bit 8 % 8 = 0, giving
    // 0x01.
    Datagram expected(130, 0);
    expected[0] = 0xB1;
    expected[2] = 0x01;
    EXPECT_EQ(write_status_command(disabled), expected);
    // With every poll disabled, the 1024 flags fill bytes 1 to 128 (1024 / 8 = 128), so byte 128
    // is all ones and byte 129 is padding.
    disabled.fill(true);
    const Datagram all = write_status_command(disabled);
    ASSERT_EQ(all.size(), 130u);
    EXPECT_EQ(all[128], 0xFF);
    EXPECT_EQ(all[129], 0x00);  // the byte beyond poll 1024 stays zero
}

// Slave numbers are accepted from 1 to 247 and single poll numbers from 0 to 255. The built
// datagram is the command byte, the number and the disable flag as 0 or 1.
TEST(PollState, SlaveAndSinglePollBounds) {
    struct Case {
        bool slave;
        const char* text;
        bool disable;
        std::optional<Datagram> sent;
    };
    // Surrounding spaces are accepted, while empty, non-numeric, negative and out-of-range text
    // fails with the caller's own message.
    const Case cases[] = {
        {true, "1", false, Datagram{0xB5, 1, 0}},   {true, "247", true, Datagram{0xB5, 247, 1}},
        {true, "0", false, std::nullopt},           {true, "248", false, std::nullopt},
        {true, "abc", false, std::nullopt},         {true, "", false, std::nullopt},
        {false, "0", true, Datagram{0xB6, 0, 1}},   {false, "255", false, Datagram{0xB6, 255, 0}},
        {false, "256", false, std::nullopt},        {false, "-1", false, std::nullopt},
        {false, " 12 ", false, Datagram{0xB6, 12, 0}},
    };
    for (const Case& c : cases) {
        const auto got = c.slave ? slave_polls_command(c.text, c.disable, "slave message")
                                 : single_poll_command(c.text, c.disable, "poll message");
        // ok() must agree with whether a datagram is expected; the text is streamed so a failing
        // case names its input.
        ASSERT_EQ(got.ok(), c.sent.has_value()) << c.text;
        if (got) EXPECT_EQ(*got, *c.sent) << c.text;
        else EXPECT_EQ(got.failure().message, c.slave ? "slave message" : "poll message");
    }
}

TEST(PollState, FlagsReplySetsOneRowPerBit) {
    PollState state = asking(PollCommand::ReadStatus);
    // 0x05 has bits 0 and 2 set, so rows 0 and 2 read Disable and the other six rows of that byte
    // read Enable: a set bit means disabled.
    EXPECT_EQ(reply(state, {0xB0, 0x05}), ReplyEffect::Flags);
    EXPECT_EQ(state.read_status()[0], PollFlag::Disable);
    EXPECT_EQ(state.read_status()[1], PollFlag::Enable);
    EXPECT_EQ(state.read_status()[2], PollFlag::Disable);
    for (int row = 3; row < 8; ++row) EXPECT_EQ(state.read_status()[row], PollFlag::Enable);
    EXPECT_EQ(state.read_status()[8], PollFlag::Unknown);  // rows beyond the reply keep their contents

    // A reply longer than the 1024 rows stops at the last row.
    Datagram long_reply(1 + 200, 0xFF);
    // 200 bytes of 0xFF carry 1600 bits, more than the 1024 rows, so the bits past the last row
    // must be dropped.
    long_reply[0] = 0xB0;
    EXPECT_EQ(reply(state, long_reply), ReplyEffect::Flags);
    EXPECT_EQ(state.read_status()[kPollRows - 1], PollFlag::Disable);
    EXPECT_EQ(state.last_command(), PollCommand::ReadStatus);  // replies keep the last command
}

TEST(PollState, ErrorsReplyTakesWholeCountersOnly) {
    PollState state = asking(PollCommand::ReadErrors);
    // Each counter is four bytes, least significant first: 07 00 00 00 is 7. The three 0xFF bytes
    // after it do not make a whole counter.
    EXPECT_EQ(reply(state, {0xB2, 0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}), ReplyEffect::Errors);
    EXPECT_EQ(state.errors()[0], 7);
    EXPECT_FALSE(state.errors()[1].has_value());  // 3 bytes left over are ignored
    // FE FF FF FF reads as the signed value -2, and 00 01 00 00 as 256, showing both sign and byte
    // order.
    EXPECT_EQ(reply(state, {0xB2, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00}), ReplyEffect::Errors);
    EXPECT_EQ(state.errors()[0], -2);
    EXPECT_EQ(state.errors()[1], 256);
}

TEST(PollState, TransparentModeReply) {
    PollState state = asking(PollCommand::ReadTransparent);
    // A B4 reply needs its value byte; without it nothing changes and the value stays unknown.
    EXPECT_EQ(reply(state, {0xB4}), ReplyEffect::Ignored);
    EXPECT_FALSE(state.transparent_enabled().has_value());
    // Value 1 reads as enabled and, below, value 2 as disabled.
    EXPECT_EQ(reply(state, {0xB4, 1}), ReplyEffect::Transparent);
    EXPECT_EQ(state.transparent_enabled(), true);
    EXPECT_EQ(reply(state, {0xB4, 2}), ReplyEffect::Transparent);
    EXPECT_EQ(state.transparent_enabled(), false);
}

TEST(PollState, RepliesToAnotherCommandOrFromAnotherSenderAreIgnored) {
    PollState state = asking(PollCommand::ReadErrors);
    EXPECT_EQ(reply(state, {0xB0, 0xFF}), ReplyEffect::Ignored);  // a late B0 reply after Read Errors
    EXPECT_EQ(state.read_status()[0], PollFlag::Unknown);
    // An empty datagram has no command byte to match and is dropped.
    EXPECT_EQ(reply(state, {}), ReplyEffect::Ignored);

    // From here the state waits on a status read; each sender check below changes only the address
    // or only the port.
    state.sent(PollCommand::ReadStatus);
    const Datagram flags = {0xB0, 0xFF};
    EXPECT_EQ(state.take_reply({192, 168, 0, 6}, kConverterCommandPort, flags), ReplyEffect::Ignored);
    EXPECT_EQ(state.take_reply(kConverter, 5001, flags), ReplyEffect::Ignored);
    EXPECT_EQ(state.read_status()[0], PollFlag::Unknown);

    PollState nobody;  // no converter asked yet: nothing is accepted
    nobody.sent(PollCommand::ReadStatus);
    EXPECT_EQ(nobody.take_reply(kConverter, kConverterCommandPort, flags), ReplyEffect::Ignored);

    state.sent(PollCommand::WriteStatus);  // writes keep the expected reply
    EXPECT_EQ(state.last_command(), PollCommand::ReadStatus);
    // After a single-poll write, a datagram starting with B6 is still not taken as a reply.
    state.sent(PollCommand::SinglePoll);
    EXPECT_EQ(reply(state, {0xB6, 0x01}), ReplyEffect::Ignored);
}

// An answer that was no reply is told apart from silence; another sender's
// datagram is neither, and the next command starts afresh.
TEST(PollState, TheMissingReplyIsSaidAsWhatCame) {
    // Before anything arrives, the missing-reply text is the plain no-reply message.
    PollState state = asking(PollCommand::ReadErrors);
    EXPECT_EQ(state.missing_reply_message("192.168.0.5", 5000, 300),
              no_reply_message("192.168.0.5", 5000, 300));
    (void)state.take_reply({192, 168, 0, 6}, kConverterCommandPort, Datagram{0xB0, 0xFF});
    // A datagram from another address is not counted as an answer that was not a reply.
    EXPECT_EQ(state.not_replies(), 0);
    // A B0 datagram from the converter while B2 is awaited is ignored but counted, and the count
    // changes the missing-reply text.
    EXPECT_EQ(reply(state, {0xB0, 0xFF}), ReplyEffect::Ignored);
    EXPECT_EQ(state.not_replies(), 1);
    // The text names the awaited command byte, B2, and the wait in milliseconds.
    EXPECT_EQ(state.missing_reply_message("192.168.0.5", 5000, 300),
              "From 192.168.0.5:5000: an answer that is not a reply to B2 was ignored, and no reply came within 300 ms");
    // Sending a new command resets the count of non-reply answers to zero.
    state.sent(PollCommand::ReadTransparent);
    EXPECT_EQ(state.not_replies(), 0);
    EXPECT_EQ(reply(state, {0xB4}), ReplyEffect::Ignored);  // a B4 reply without its byte
    EXPECT_EQ(state.not_replies(), 1);
}

// Builds one read-grid row element of the set-access file, varying only the slave id and mnemonic.
std::string read_row(const char* slave, const char* mnemonic) {
    return std::string("<row Enable=\"Y\" Slave_ID=\"") + slave +
           "\" Type=\"Holding Register\" Address=\"100\" NPoint=\"2\" PollTime=\"1000\" MaxError=\"3\" "
           "Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}
// Builds one write-grid row element; it carries the OnChange and Force_F16 attributes the read row
// lacks.
std::string write_row(const char* slave, const char* mnemonic) {
    return std::string("<row Enable=\"Y\" Slave_ID=\"") + slave +
           "\" Type=\"Coil Status\" Address=\"7\" NPoint=\"1\" PollTime=\"0\" OnChange=\"N\" MaxError=\"3\" "
           "Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" Force_F16=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

TEST(PollRows, AddressAndDescriptionsFromTheProjectFiles) {
    test::ScratchDir dir;
    // With no ParGen.xml at all, the address reads as 192.168.0.5.
    EXPECT_EQ(converter_address_from_parameters(dir / "ParGen.xml"), "192.168.0.5");
    // Only octets 1, 3 and 4 are written; octet 2 keeps 168, giving 10.168.7.21.
    test::write_file(dir / "ParGen.xml",
                     "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP3>7</PROFINET_IP3>"
                     "<PROFINET_IP4>21</PROFINET_IP4></Par_Gen>");
    EXPECT_EQ(converter_address_from_parameters(dir / "ParGen.xml"), "10.168.7.21");

    const app::UiTextTable texts;
    // A missing set-access file gives no descriptions rather than a failure.
    EXPECT_TRUE(poll_row_descriptions(dir / "ModbusM_SetAccess.xml", 4, texts).empty());
    test::write_file(dir / "ModbusM_SetAccess.xml",
                     "<EtherNetIP_to_Modbus><!--SW_VERSION = 1.817--><Modbus_Read>" + read_row("3", "Temp") +
                         "</Modbus_Read><Modbus_Write>" + write_row("4", "Valve") +
                         "</Modbus_Write></EtherNetIP_to_Modbus>");
    // Read-page rows come first, then write-page rows, each description starting with its page and
    // ending in "; ".
    const auto rows = poll_row_descriptions(dir / "ModbusM_SetAccess.xml", 4, texts);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Read; Slave ID = 3; Type = Holding Register; Address = 100; NPoint = 2; Mnemonic = Temp; ");
    EXPECT_EQ(rows[1], "Write; Slave ID = 4; Type = Coil Status; Address = 7; NPoint = 1; Mnemonic = Valve; ");
    // Slave ids come back in the same row order as the descriptions.
    EXPECT_EQ(poll_row_slave_ids(dir / "ModbusM_SetAccess.xml", 4), (std::vector<int>{3, 4}));

    // Full grids on both pages make 1024 polls, one description each.
    std::string many = "<EtherNetIP_to_Modbus><Modbus_Read>";
    // 600 rows on each page is more than the polls hold, yet the result must come to exactly 1024
    // descriptions.
    for (int i = 0; i < 600; ++i) many += read_row("1", "r");
    many += "</Modbus_Read><Modbus_Write>";
    for (int i = 0; i < 600; ++i) many += write_row("2", "w");
    test::write_file(dir / "ModbusM_SetAccess.xml", many + "</Modbus_Write></EtherNetIP_to_Modbus>");
    EXPECT_EQ(poll_row_descriptions(dir / "ModbusM_SetAccess.xml", 4, texts).size(), 1024u);
}

TEST(DatagramEndpoint, TakenPortIsNamedAndLoopbackExchangeWorks) {
    // Port 0 lets the system pick a free port, which local_port then reports.
    auto first = open_udp_endpoint(0, {127, 0, 0, 1});
    ASSERT_TRUE(first) << first.failure().message;
    const std::uint16_t port = (*first)->local_port();
    // Binding the same port again must fail, and the failure text must name that port.
    const auto second = open_udp_endpoint(port, {127, 0, 0, 1});
    ASSERT_FALSE(second);
    EXPECT_NE(second.failure().message.find(std::to_string(port)), std::string::npos);

    auto other = open_udp_endpoint(0, {127, 0, 0, 1});
    ASSERT_TRUE(other);
    const Datagram bytes = {0xB0, 1, 2};
    // A second endpoint sends three bytes over loopback; receive waits up to two seconds for them.
    ASSERT_TRUE((*other)->send_to({127, 0, 0, 1}, port, bytes));
    const auto got = (*first)->receive(std::chrono::milliseconds(2000));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->bytes, bytes);
    // The sender's port is reported, so a reply can be matched to its source.
    EXPECT_EQ(got->from_port, (*other)->local_port());
    // With nothing queued, receive gives up after its 10 ms timeout and returns no datagram.
    EXPECT_FALSE((*first)->receive(std::chrono::milliseconds(10)).has_value());
}

}  // namespace
}  // namespace braidor::update
