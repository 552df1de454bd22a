#pragma once
// A UDP endpoint behind a small interface: bound to a local port, sends one
// datagram to an IPv4 address and port, waits for the next datagram.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/result.h"

namespace braidor::update {

struct ReceivedDatagram {
    std::array<std::uint8_t, 4> from{};
    std::uint16_t from_port = 0;
    std::vector<std::uint8_t> bytes;
};

class DatagramEndpoint {
public:
    virtual ~DatagramEndpoint() = default;
    virtual Status send_to(const std::array<std::uint8_t, 4>& address, std::uint16_t port,
                           std::span<const std::uint8_t> bytes) = 0;
    // The next datagram within `wait`, or nothing.
    virtual std::optional<ReceivedDatagram> receive(std::chrono::milliseconds wait) = 0;
    // The local port the endpoint is bound to.
    virtual std::uint16_t local_port() const = 0;
};

// A UDP socket of this platform bound to local_address:local_port (port 0:
// any free port). A port that is taken gives a message that names it.
Result<std::unique_ptr<DatagramEndpoint>> open_udp_endpoint(std::uint16_t local_port,
                                                            std::array<std::uint8_t, 4> local_address = {0, 0, 0, 0});

}  // namespace braidor::update
