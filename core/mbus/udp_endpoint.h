#pragma once
// A UDP endpoint behind a small interface, so that the scan driver and the
// converter simulator run over real sockets while tests may supply their own.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace braidor::mbus {

// Datagrams longer than this are cut by the endpoint; `length` still tells
// their length on the wire.
inline constexpr std::size_t kReceiveBufferSize = 8192;

// One received datagram and its sender (dotted IPv4 and port).
struct Datagram {
    std::string address;
    std::uint16_t port = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t length = 0;
};

class UdpEndpoint {
public:
    virtual ~UdpEndpoint() = default;
    // Binds to `local_address` (dotted IPv4, empty for any) and `local_port`
    // (0: the socket layer chooses).
    virtual Status open(const std::string& local_address = {}, std::uint16_t local_port = 0) = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    virtual std::uint16_t local_port() const = 0;
    virtual Status send_to(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes) = 0;
    // Waits at most wait_ms for one datagram; none when nothing arrived.
    virtual std::optional<Datagram> receive(int wait_ms) = 0;
};

// The endpoint of this platform (BSD sockets).
std::unique_ptr<UdpEndpoint> make_udp_endpoint();

// "192.168.002.205" → "192.168.2.205"; none when it is not a dotted IPv4
// address of four numbers 0..255.
std::optional<std::string> normal_ipv4(const std::string& text);

}  // namespace braidor::mbus
