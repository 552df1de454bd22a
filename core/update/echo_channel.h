#pragma once
// ICMP echo behind a small interface, so that tests and other platforms can
// supply their own.

#include <chrono>
#include <memory>
#include <string_view>

#include "common/result.h"
#include "update/ip_address.h"

namespace braidor::update {

enum class EchoReply {
    none,          // nothing arrived (yet)
    with_data,     // an echo reply that carries data
    without_data,  // an echo reply without data
};

class EchoChannel {
public:
    virtual ~EchoChannel() = default;
    // Sends one echo request with the payload; a failure says why.
    virtual Status send_request(const Ipv4Octets& target, std::uint16_t sequence, std::string_view payload) = 0;
    // Waits at most `wait` for the reply to the last request.
    virtual EchoReply await_reply(std::chrono::milliseconds wait) = 0;
};

// The ICMP channel of this platform: an unprivileged ICMP datagram socket,
// else a raw socket. When neither is permitted the failure names the setting
// that permits it.
Result<std::unique_ptr<EchoChannel>> open_icmp_channel();

}  // namespace braidor::update
