/*
 * Checks the IPv4 text parsers and ping_device, which sends echo requests through an EchoChannel
 * and judges from the replies whether the device answers. FakeChannel answers each request with
 * the next reply from its queue. Its clock moves only inside await_reply: by the whole wait when
 * no reply is pending, otherwise by 1 ms. The tests pass channel.now as ping_device's clock, so
 * timing is measured without sleeping. The last test uses the platform channel on loopback.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "update/ip_address.h"
#include "update/ping_check.h"

namespace braidor::update {
namespace {

using namespace std::chrono;

TEST(ValidIp, TakesFourOctetsFromZeroTo255) {
    struct Case {
        const char* text;
        bool valid;
        std::array<std::string, 4> octets;
    };
    // Blanks around octets are allowed, and an octet keeps its text, leading zeros included. A
    // missing, empty, negative, non-numeric or over-255 octet, or a fifth one, makes the address
    // invalid.
    const Case cases[] = {
        {"192.168.2.205", true, {"192", "168", "2", "205"}},
        {"  10 . 0.0 .007 ", true, {"10", "0", "0", "007"}},
        {"0.0.0.0", true, {"0", "0", "0", "0"}},
        {"255.255.255.255", true, {"255", "255", "255", "255"}},
        {"10.0.0", false, {}},
        {"10.0.0.256", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1..3.4", false, {}},
        {"a.b.c.d", false, {}},
        {"-1.2.3.4", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        const auto octets = valid_ip(c.text);
        EXPECT_EQ(octets.has_value(), c.valid) << c.text;
        if (octets && c.valid) {
            EXPECT_EQ(*octets, c.octets) << c.text;
        }
    }
    EXPECT_EQ(parse_ipv4("10.0.0.7"), (Ipv4Octets{10, 0, 0, 7}));
}

// A converter that answers as told, on a clock that moves only while waiting.
class FakeChannel final : public EchoChannel {
public:
    // Replies are taken one per request; an empty queue means no reply.
    std::deque<EchoReply> replies;  // one per request; missing: no reply
    steady_clock::time_point now{};
    std::vector<steady_clock::time_point> sent;
    std::string payload;
    Ipv4Octets target{};

    Status send_request(const Ipv4Octets& to, std::uint16_t, std::string_view data) override {
        sent.push_back(now);
        target = to;
        payload = std::string(data);
        pending_ = replies.empty() ? EchoReply::none : replies.front();
        if (!replies.empty()) replies.pop_front();
        return Status::success();
    }
    EchoReply await_reply(milliseconds wait) override {
        // A pending reply arrives after 1 ms, and a wait with none pending uses up the whole wait.
        // exchange clears the reply, so a second wait sees none.
        now += pending_ == EchoReply::none ? wait : milliseconds(1);
        return std::exchange(pending_, EchoReply::none);
    }

private:
    EchoReply pending_ = EchoReply::none;
};

TEST(PingCheck, TwoRepliesWithDataFindTheDevice) {
    FakeChannel channel;
    channel.replies = {EchoReply::with_data, EchoReply::with_data};
    int responsive = 0;
    const PingOutcome outcome =
        ping_device(channel, "10.0.0.7", [&] { ++responsive; }, [&] { return channel.now; });
    EXPECT_EQ(outcome.verdict, PingVerdict::found);
    EXPECT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(channel.payload, "abcdefghijklmnopqrstuvwa");
    EXPECT_EQ(channel.target, (Ipv4Octets{10, 0, 0, 7}));
    EXPECT_GT(responsive, 0);
}

TEST(PingCheck, SilenceGivesUpAfterTenSecondsWithoutFlooding) {
    struct Case {
        std::deque<EchoReply> replies;
        PingVerdict verdict;
    };
    // No replies, forty replies without data, and a single reply with data all end not found. Two
    // silent requests followed by two replies with data end found.
    const Case cases[] = {
        {{}, PingVerdict::not_found},
        {std::deque<EchoReply>(40, EchoReply::without_data), PingVerdict::not_found},
        {{EchoReply::with_data}, PingVerdict::not_found},
        {{EchoReply::none, EchoReply::none, EchoReply::with_data, EchoReply::with_data}, PingVerdict::found},
    };
    for (const Case& c : cases) {
        FakeChannel channel;
        channel.replies = c.replies;
        const auto start = channel.now;
        const PingOutcome outcome = ping_device(channel, "10.0.0.7", {}, [&] { return channel.now; });
        EXPECT_EQ(outcome.verdict, c.verdict);
        // The check ends within 10401 ms and, when not found, not before 10001 ms.
        EXPECT_LE(channel.now - start, milliseconds(10001 + 400));
        // Requests are at least 400 ms apart unless the previous one was answered.
        EXPECT_LE(channel.sent.size(), 27u);
        if (c.verdict == PingVerdict::not_found) {
            EXPECT_GE(channel.now - start, milliseconds(10001));
        }
    }
}

TEST(PingCheck, AnAddressThatCannotBeSentTo) {
    FakeChannel channel;
    // Three octets, an octet over 255 or a letter make the address fail before anything is sent.
    for (const char* text : {"10.0.0", "10.0.0.999", "x.0.0.1"}) {
        EXPECT_EQ(ping_device(channel, text, {}, [&] { return channel.now; }).verdict, PingVerdict::send_failed)
            << text;
    }
    EXPECT_TRUE(channel.sent.empty());
}

TEST(PingCheck, LoopbackAnswersOverThePlatformChannel) {
    auto channel = open_icmp_channel();
    // Skipped, with the failure message, where open_icmp_channel fails.
    if (!channel) GTEST_SKIP() << channel.failure().message;
    EXPECT_EQ(ping_device(**channel, "127.0.0.1").verdict, PingVerdict::found);
}

}  // namespace
}  // namespace braidor::update
