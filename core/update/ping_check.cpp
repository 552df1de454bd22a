/*
 * Checks that a device answers ICMP echo by sending requests one at a time over an EchoChannel and
 * counting replies that carry data, stopping at kPingSuccessesWanted replies or when
 * kPingTotalWait has passed. Each request gets up to kPingRequestWait before the next is sent. The
 * second overload checks the address, opens the platform channel and hands it to the first. When
 * now_fn is given, every wait is measured with it instead of steady_clock.
 */
#include "update/ping_check.h"

namespace braidor::update {

PingOutcome ping_device(EchoChannel& channel, std::string_view address_text,
                        const std::function<void()>& keep_responsive, const Clock& now_fn) {
    using namespace std::chrono;
    const Clock now = now_fn ? now_fn : Clock([] { return steady_clock::now(); });
    PingOutcome outcome;
    const auto target = parse_ipv4(address_text);
    // An address that does not parse sends nothing and gives send_failed with no message and no
    // replies.
    if (!target) {
        outcome.verdict = PingVerdict::send_failed;
        return outcome;
    }
    const auto start = now();
    std::uint16_t sequence = 0;
    // Both limits are checked before each send. If no request is ever answered, sends start near
    // 0, 400, ... 10000 ms, so there are at most 26 requests; if every request is answered
    // quickly, two sends end the loop.
    while (outcome.replies < kPingSuccessesWanted && now() - start < kPingTotalWait) {
        const auto sent_at = now();
        // The sequence number is incremented first, so the first request carries 1. A failed send
        // ends the whole check at once with the channel's message.
        const Status sent = channel.send_request(*target, ++sequence, kPingPayload);
        if (!sent) {
            outcome.verdict = PingVerdict::send_failed;
            outcome.message = sent.message();
            return outcome;
        }
        EchoReply reply = EchoReply::none;
        // Waits in 10 ms slices so keep_responsive runs between them.
        while (reply == EchoReply::none && now() - sent_at < kPingRequestWait) {
            reply = channel.await_reply(milliseconds(10));
            if (keep_responsive) keep_responsive();
        }
        if (reply == EchoReply::with_data) {
            ++outcome.replies;
            continue;
        }
        // No reply with data: the next request follows when this one's time is
        // out, so that a quick answer without data never floods the device.
        while (now() - sent_at < kPingRequestWait && now() - start < kPingTotalWait) {
            channel.await_reply(milliseconds(10));
            if (keep_responsive) keep_responsive();
        }
    }
    // Running out of time with one reply still gives not_found.
    outcome.verdict = outcome.replies >= kPingSuccessesWanted ? PingVerdict::found : PingVerdict::not_found;
    return outcome;
}

PingOutcome ping_device(std::string_view address_text, const std::function<void()>& keep_responsive) {
    // The address is checked before the channel is opened, so a bad address never reaches the
    // point where ICMP permission matters.
    if (!parse_ipv4(address_text)) return {PingVerdict::send_failed, {}, 0};
    auto channel = open_icmp_channel();
    // If the channel cannot be opened, the failure's message becomes the not_permitted text.
    if (!channel) return {PingVerdict::not_permitted, channel.failure().message, 0};
    return ping_device(**channel, address_text, keep_responsive);
}

}  // namespace braidor::update
