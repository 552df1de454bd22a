#pragma once
// The presence check of the update window: ICMP echo requests to the
// converter, each awaited 400 ms, for at most 10001 ms in all, until two
// replies that carry data have arrived.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "update/echo_channel.h"

namespace braidor::update {

inline constexpr std::string_view kPingPayload = "abcdefghijklmnopqrstuvwa";
inline constexpr std::chrono::milliseconds kPingRequestWait{400};
inline constexpr std::chrono::milliseconds kPingTotalWait{10001};
inline constexpr int kPingSuccessesWanted = 2;

enum class PingVerdict {
    found,          // UI text 82 in green
    not_found,      // UI text 83 in red
    send_failed,    // UI text 84 in red (for example not an address)
    not_permitted,  // this machine forbids ICMP echo; the message says what to change
};

struct PingOutcome {
    PingVerdict verdict = PingVerdict::not_found;
    std::string message;  // for not_permitted: what to change
    int replies = 0;      // replies with data
};

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// Pings address_text (the edits joined with "."). Between waits of at most
// 10 ms it calls keep_responsive, so that a window can process its events.
PingOutcome ping_device(EchoChannel& channel, std::string_view address_text,
                        const std::function<void()>& keep_responsive = {}, const Clock& now = {});

// The same over the platform's ICMP channel.
PingOutcome ping_device(std::string_view address_text, const std::function<void()>& keep_responsive = {});

}  // namespace braidor::update
