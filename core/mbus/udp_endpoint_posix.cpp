/*
 * Implements UdpEndpoint over one POSIX IPv4 datagram socket, whose descriptor fd_ is -1 while the
 * endpoint is closed. open first closes any earlier socket, then binds a new one, and leaves the
 * endpoint closed on any failure. send_to and receive need an open socket and otherwise give a
 * failure or none. receive waits with poll before it reads one datagram. normal_ipv4 only checks
 * dotted text and needs no socket.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "mbus/udp_endpoint.h"

namespace braidor::mbus {
namespace {

// errno is read here, so this must be called right after the failing system call, before anything
// else can change it.
Failure socket_failure(const std::string& what) { return Failure{-1, what + ": " + std::strerror(errno)}; }

class PosixUdpEndpoint final : public UdpEndpoint {
public:
    ~PosixUdpEndpoint() override { close(); }

    Status open(const std::string& local_address, std::uint16_t local_port) override {
        close();
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(local_port);
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        // The address is checked before a socket exists, so a bad address leaves nothing to close.
        if (!local_address.empty() && inet_pton(AF_INET, local_address.c_str(), &local.sin_addr) != 1)
            return Failure{-1, "Not an IPv4 address: " + local_address};
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd_ < 0) return socket_failure("Cannot open a UDP socket");
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            // The failure text is built before close(), because ::close may overwrite errno.
            Failure f = socket_failure("Cannot bind the UDP socket to port " + std::to_string(local_port));
            close();
            return f;
        }
        return Status::success();
    }

    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    bool is_open() const override { return fd_ >= 0; }

    // Gives 0 when closed or when the query fails; after an open with port 0 this reads back the
    // port the socket layer chose.
    std::uint16_t local_port() const override {
        sockaddr_in local{};
        socklen_t size = sizeof local;
        if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
        return ntohs(local.sin_port);
    }

    Status send_to(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes) override {
        if (fd_ < 0) return Failure{-1, "The UDP socket is not open"};
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
            return Failure{-1, "Not an IPv4 address: " + address};
        const ssize_t sent =
            ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        // A send that writes fewer bytes than given also counts as a failure.
        if (sent < 0 || static_cast<std::size_t>(sent) != bytes.size())
            return socket_failure("Cannot send to " + address + ":" + std::to_string(port));
        return Status::success();
    }

    std::optional<Datagram> receive(int wait_ms) override {
        if (fd_ < 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        // A negative wait becomes 0 rather than being passed on, since poll would then wait
        // without end. A time-out, a poll error or an event other than readable data each give
        // none.
        if (::poll(&p, 1, wait_ms < 0 ? 0 : wait_ms) <= 0 || !(p.revents & POLLIN)) return std::nullopt;
        Datagram d;
        d.bytes.resize(kReceiveBufferSize);
        sockaddr_in from{};
        socklen_t size = sizeof from;
        // MSG_TRUNC: the result is the datagram's real length even when cut.
        const ssize_t n = ::recvfrom(fd_, d.bytes.data(), d.bytes.size(), MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) return std::nullopt;
        d.length = static_cast<std::size_t>(n);
        // A 10000-byte datagram gives length 10000 and 8192 bytes.
        d.bytes.resize(std::min(d.length, kReceiveBufferSize));
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        d.address = text;
        d.port = ntohs(from.sin_port);
        return d;
    }

private:
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<UdpEndpoint> make_udp_endpoint() { return std::make_unique<PosixUdpEndpoint>(); }

std::optional<std::string> normal_ipv4(const std::string& text) {
    int parts[4];
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        int value = 0;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 3) {
            value = value * 10 + (text[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || value > 255) return std::nullopt;
        parts[i] = value;
    }
    if (pos != text.size()) return std::nullopt;
    // to_string drops leading zeros, which gives the normal form.
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
           std::to_string(parts[3]);
}

}  // namespace braidor::mbus
