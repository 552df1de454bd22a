/*
 * Simulates a converter's poll state in memory: a disabled flag and an error count per poll, plus
 * one transparent flag. answer() dispatches on the first byte of a datagram. Read commands return
 * a reply that starts by echoing the command byte. Write commands change the state and return
 * nothing. The slave IDs given at construction let SlavePolls switch every poll of one Modbus
 * slave at once.
 */
#include "poll_converter.h"

namespace braidor::sim {

// Seeds the error counts with n mod 5, so poll 7 shows 2 errors and poll 5 shows 0.
PollConverter::PollConverter(std::vector<int> slave_ids) : slave_ids_(std::move(slave_ids)) {
    // Some errors to look at: poll n has counted n mod 5 errors.
    for (int n = 1; n <= update::kPollRows; ++n) errors_[n - 1] = n % 5;
}

std::optional<update::Datagram> PollConverter::answer(std::span<const std::uint8_t> command) {
    // With no command byte there is nothing to dispatch on, so there is no reply.
    if (command.empty()) return std::nullopt;
    using update::PollCommand;
    switch (static_cast<PollCommand>(command[0])) {
    case PollCommand::ReadStatus: {
        // One bit per poll, eight polls per byte, after the echoed command byte; poll 10 (n = 9)
        // is byte 2, bit 1.
        update::Datagram reply(1 + update::kPollRows / 8, 0);
        reply[0] = command[0];
        for (int n = 0; n < update::kPollRows; ++n)
            if (disabled_[n]) reply[1 + n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
        return reply;
    }
    case PollCommand::WriteStatus:
        // Uses the same bit layout as ReadStatus; a short datagram updates only the polls its
        // bytes cover, and the rest keep their state.
        for (int n = 0; n < update::kPollRows && 1 + n / 8 < static_cast<int>(command.size()); ++n)
            disabled_[n] = (command[1 + n / 8] >> (n % 8)) & 1;
        return std::nullopt;
    case PollCommand::ReadErrors: {
        update::Datagram reply{command[0]};
        // Each count is sent as four bytes, least significant first, so 3 becomes 03 00 00 00.
        for (const std::int32_t count : errors_) {
            const auto raw = static_cast<std::uint32_t>(count);
            for (int shift = 0; shift < 32; shift += 8) reply.push_back(static_cast<std::uint8_t>(raw >> shift));
        }
        return reply;
    }
    case PollCommand::WriteTransparent:
        // Any value other than 1 turns transparent off; a datagram without a second byte changes
        // nothing.
        if (command.size() >= 2) transparent_ = command[1] == 1;
        return std::nullopt;
    case PollCommand::ReadTransparent:
        return update::Datagram{command[0], static_cast<std::uint8_t>(transparent_ ? 1 : 0)};
    // command[1] is the slave ID and command[2] == 1 disables, any other value enables; without a
    // table slave_ids_ is empty and nothing changes.
    case PollCommand::SlavePolls:
        if (command.size() >= 3)
            for (std::size_t n = 0; n < slave_ids_.size() && n < disabled_.size(); ++n)
                if (slave_ids_[n] == command[1]) disabled_[n] = command[2] == 1;
        return std::nullopt;
    case PollCommand::SinglePoll:
        // The poll number is the row number N of the poll-state grid; 0 names no poll.
        if (command.size() >= 3 && command[1] >= 1) disabled_[command[1] - 1] = command[2] == 1;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace braidor::sim
