/*
 * Implements DatagramEndpoint for POSIX on an IPv4 UDP socket. open_udp_endpoint creates the
 * socket, binds it to the given local address and port, reads back the port actually bound, and
 * gives the descriptor to a UdpEndpoint, which owns it and closes it when destroyed. send_to and
 * receive convert between the four-byte address arrays and sockaddr_in. Each failure is reported
 * with the text of errno.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "update/datagram_endpoint.h"

namespace braidor::update {
namespace {

sockaddr_in socket_address(const std::array<std::uint8_t, 4>& address, std::uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    std::memcpy(&sa.sin_addr.s_addr, address.data(), 4);
    return sa;
}

class UdpEndpoint final : public DatagramEndpoint {
public:
    UdpEndpoint(int fd, std::uint16_t port) : fd_(fd), port_(port) {}
    // The endpoint owns the descriptor, so destroying it closes the socket.
    ~UdpEndpoint() override { ::close(fd_); }

    Status send_to(const std::array<std::uint8_t, 4>& address, std::uint16_t port,
                   std::span<const std::uint8_t> bytes) override {
        const sockaddr_in to = socket_address(address, port);
        const ssize_t sent = ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                                      sizeof to);
        if (sent < 0) return Failure{-1, std::string("Cannot send the datagram: ") + std::strerror(errno)};
        return Status::success();
    }

    std::optional<ReceivedDatagram> receive(std::chrono::milliseconds wait) override {
        pollfd pfd{fd_, POLLIN, 0};
        // A timeout and a poll error both give no datagram; the wait is passed to poll in whole
        // milliseconds.
        if (::poll(&pfd, 1, static_cast<int>(wait.count())) <= 0) return std::nullopt;
        ReceivedDatagram datagram;
        // The buffer is larger than any IPv4 UDP payload, so a datagram arrives whole; it is then
        // shrunk to the size actually received.
        datagram.bytes.resize(65536);
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t got = ::recvfrom(fd_, datagram.bytes.data(), datagram.bytes.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &from_size);
        if (got < 0) return std::nullopt;
        datagram.bytes.resize(static_cast<std::size_t>(got));
        std::memcpy(datagram.from.data(), &from.sin_addr.s_addr, 4);
        // The sender's address and port are stored in the same byte order that socket_address
        // takes, so they can be compared with the converter set on PollState.
        datagram.from_port = ntohs(from.sin_port);
        return datagram;
    }

    std::uint16_t local_port() const override { return port_; }

private:
    int fd_;
    std::uint16_t port_;
};

}  // namespace

Result<std::unique_ptr<DatagramEndpoint>> open_udp_endpoint(std::uint16_t local_port,
                                                            std::array<std::uint8_t, 4> local_address) {
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs started through exec.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Failure{-1, std::string("Cannot open a UDP socket: ") + std::strerror(errno)};
    const sockaddr_in local = socket_address(local_address, local_port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // errno is saved before close, because close may overwrite it.
        const int error = errno;
        ::close(fd);
        return Failure{-1, "The local UDP port " + std::to_string(local_port) +
                               " cannot be used: " + std::strerror(error)};
    }
    // The port is read back after bind, so a requested port of 0 reports the port the system
    // chose.
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
    return std::unique_ptr<DatagramEndpoint>(new UdpEndpoint(fd, ntohs(bound.sin_port)));
}

}  // namespace braidor::update
