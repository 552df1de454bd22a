// ICMP echo over POSIX sockets: an unprivileged ICMP datagram socket where
// the system permits one (Linux: net.ipv4.ping_group_range), else a raw
// socket (root or CAP_NET_RAW).

#include "update/echo_channel.h"

#ifndef _WIN32

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace braidor::update {
namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kIcmpHeader = 8;

// Sums the bytes as big-endian 16-bit words, pads an odd last byte with a zero low byte, folds
// carries back into the low 16 bits and complements the sum: for 08 00 00 00 the sum is 0x0800 and
// the result is 0xF7FF.
std::uint16_t internet_checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) sum += (bytes[i] << 8) | bytes[i + 1];
    if (bytes.size() % 2 != 0) sum += bytes.back() << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

class IcmpChannel final : public EchoChannel {
public:
    // The identifier is the low 16 bits of the process id; on a raw socket read_reply uses it to
    // pick out this process's replies.
    IcmpChannel(int fd, bool raw) : fd_(fd), raw_(raw), identifier_(static_cast<std::uint16_t>(::getpid())) {}
    ~IcmpChannel() override { ::close(fd_); }
    IcmpChannel(const IcmpChannel&) = delete;
    IcmpChannel& operator=(const IcmpChannel&) = delete;

    Status send_request(const Ipv4Octets& target, std::uint16_t sequence, std::string_view payload) override {
        std::vector<std::uint8_t> packet(kIcmpHeader + payload.size(), 0);
        packet[0] = kEchoRequest;
        packet[4] = static_cast<std::uint8_t>(identifier_ >> 8);
        packet[5] = static_cast<std::uint8_t>(identifier_);
        packet[6] = static_cast<std::uint8_t>(sequence >> 8);
        packet[7] = static_cast<std::uint8_t>(sequence);
        std::memcpy(packet.data() + kIcmpHeader, payload.data(), payload.size());
        // Computed while bytes 2 and 3 are still zero from the vector's initialisation, because
        // the checksum field must be zero when it is summed.
        const std::uint16_t checksum = internet_checksum(packet);
        packet[2] = static_cast<std::uint8_t>(checksum >> 8);
        packet[3] = static_cast<std::uint8_t>(checksum);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        std::memcpy(&to.sin_addr, target.data(), 4);
        // Recorded before sending, and kept even when sendto fails, so that await_reply matches
        // replies against this target and sequence.
        target_ = target;
        sequence_ = sequence;
        if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
            return Failure{-1, std::string("The echo request cannot be sent: ") + std::strerror(errno)};
        return Status::success();
    }

    EchoReply await_reply(std::chrono::milliseconds wait) override {
        pollfd ready{fd_, POLLIN, 0};
        // A timeout and a poll error both give none; wait is passed to poll in milliseconds,
        // narrowed to int.
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return EchoReply::none;
        std::uint8_t buffer[1500];
        for (;;) {
            sockaddr_in from{};
            socklen_t from_size = sizeof from;
            // After the single poll, this reads without blocking and drops each datagram that is
            // not the awaited reply; once the queue is empty it returns none without waiting out
            // the rest of wait.
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &from_size);
            if (n < 0) return EchoReply::none;
            const EchoReply reply = read_reply(buffer, static_cast<std::size_t>(n), from);
            if (reply != EchoReply::none) return reply;
        }
    }

private:
    // The reply to the last request from its target, or none for anything else.
    EchoReply read_reply(const std::uint8_t* bytes, std::size_t size, const sockaddr_in& from) const {
        // Datagrams from any other source address are ignored, which also drops late replies from
        // earlier targets.
        if (std::memcmp(&from.sin_addr, target_.data(), 4) != 0) return EchoReply::none;
        if (raw_) {  // a raw socket delivers the IP header too
            if (size < 20) return EchoReply::none;
            // The low nibble of the first byte counts the IP header in 32-bit words: 0x45 gives 5
            // * 4 = 20 bytes.
            const std::size_t header = static_cast<std::size_t>(bytes[0] & 0x0F) * 4;
            if (size < header) return EchoReply::none;
            bytes += header;
            size -= header;
        }
        if (size < kIcmpHeader || bytes[0] != kEchoReply) return EchoReply::none;
        const auto sequence = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
        const auto identifier = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
        // A datagram socket receives only the replies to its own identifier.
        if (sequence != sequence_ || (raw_ && identifier != identifier_)) return EchoReply::none;
        // Any byte after the 8-byte ICMP header counts as data.
        return size > kIcmpHeader ? EchoReply::with_data : EchoReply::without_data;
    }

    int fd_;
    bool raw_;
    std::uint16_t identifier_;
    Ipv4Octets target_{};
    std::uint16_t sequence_ = 0;
};

}  // namespace

Result<std::unique_ptr<EchoChannel>> open_icmp_channel() {
    // Tries the unprivileged datagram socket first and falls back to a raw socket; the descriptor
    // belongs to the channel, which closes it on destruction.
    int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd >= 0) return std::unique_ptr<EchoChannel>(std::make_unique<IcmpChannel>(fd, false));
    fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (fd >= 0) return std::unique_ptr<EchoChannel>(std::make_unique<IcmpChannel>(fd, true));
    return Failure{-1,
                   "This system does not permit the ping check (ICMP echo) for this user. Allow it with "
                   "\"sysctl -w net.ipv4.ping_group_range='0 2147483647'\", or give the program the "
                   "CAP_NET_RAW capability (setcap cap_net_raw+ep)."};
}

}  // namespace braidor::update

#endif
