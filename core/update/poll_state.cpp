/*
 * Builds the command datagrams for the converter's UDP command port and turns its replies into
 * PollState. Every datagram starts with the command's byte code. B5 and B6 add a number and a
 * disable byte, and B1 adds kWriteFlagBytes flag bytes. PollState remembers, through sent(), which
 * command expects a reply. It accepts only datagrams from the address and port given to
 * set_converter whose first byte matches that command, and stores from them poll flags, error
 * counters or the transparent mode. Other datagrams from the converter are counted as not_replies,
 * which decides how missing_reply_message words a timeout.
 */
#include "update/poll_state.h"

#include "common/text.h"

namespace braidor::update {
namespace {

constexpr std::uint8_t code(PollCommand command) { return static_cast<std::uint8_t>(command); }

// Both limits are inclusive. For example, slave "5" with disable gives {B5, 05, 01}, while poll
// "300" is above 255 and gives the failure with code -1 and the caller's message.
Result<Datagram> ranged_command(PollCommand command, std::string_view text, int low, int high, bool disable,
                                std::string_view message) {
    // A whole number as typed; the edits accept "$" and "0x" like every
    // other integer edit of the program.
    const auto number = parse_integer(trim_view(text));
    if (!number || *number < low || *number > high) return Failure{-1, std::string(message)};
    return Datagram{code(command), static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(disable ? 1 : 0)};
}

}  // namespace

// Unknown maps to an empty text, so the cell stays blank until a B0 reply arrives.
std::string_view poll_flag_text(PollFlag flag) {
    switch (flag) {
    case PollFlag::Enable: return "Enable";
    case PollFlag::Disable: return "Disable";
    case PollFlag::Unknown: break;
    }
    return "";
}

Datagram read_status_command() { return {code(PollCommand::ReadStatus)}; }
Datagram read_errors_command() { return {code(PollCommand::ReadErrors)}; }
Datagram read_transparent_command() { return {code(PollCommand::ReadTransparent)}; }
Datagram write_transparent_command(bool enable) {
    return {code(PollCommand::WriteTransparent), static_cast<std::uint8_t>(enable ? 1 : 0)};
}

Datagram write_status_command(const std::array<bool, kPollRows>& disabled) {
    // The datagram holds 130 zeroed bytes. Row index n sets bit n % 8 of byte 1 + n / 8; for
    // example, row index 10 sets bit 2 of byte 2.
    Datagram datagram(1 + kWriteFlagBytes, 0);
    datagram[0] = code(PollCommand::WriteStatus);
    for (int n = 0; n < kPollRows; ++n)
        if (disabled[n]) datagram[1 + n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
    return datagram;
}

Result<Datagram> slave_polls_command(std::string_view slave_id_text, bool disable, std::string_view message) {
    return ranged_command(PollCommand::SlavePolls, slave_id_text, 1, 247, disable, message);
}

Result<Datagram> single_poll_command(std::string_view poll_number_text, bool disable, std::string_view message) {
    return ranged_command(PollCommand::SinglePoll, poll_number_text, 0, 255, disable, message);
}

// Every flag starts as Unknown, so the grid shows nothing before the first Read Status reply.
PollState::PollState() { read_status_.fill(PollFlag::Unknown); }

bool awaits_reply(PollCommand command) {
    return command == PollCommand::ReadStatus || command == PollCommand::ReadErrors ||
           command == PollCommand::ReadTransparent;
}

PollCommand confirming_read(PollCommand command) {
    switch (command) {
    case PollCommand::WriteStatus:
    case PollCommand::SlavePolls:
    case PollCommand::SinglePoll:
        return PollCommand::ReadStatus;
    case PollCommand::WriteTransparent:
        return PollCommand::ReadTransparent;
    default:
        return PollCommand::None;
    }
}

Datagram read_command(PollCommand command) {
    // An empty result lets the caller tell that nothing is to be sent for a write.
    return awaits_reply(command) ? Datagram{code(command)} : Datagram{};
}

std::string no_reply_message(std::string_view address, std::uint16_t port, int wait_ms) {
    return "No reply from " + std::string(address) + ":" + std::to_string(port) + " within " +
           std::to_string(wait_ms) + " ms: the converter does not answer at this address and port";
}

std::string PollState::missing_reply_message(std::string_view address, std::uint16_t port, int wait_ms) const {
    // The plain no-reply text is used when no stray datagram arrived or no reply was expected.
    if (not_replies_ == 0 || last_ == PollCommand::None) return no_reply_message(address, port, wait_ms);
    // The last command's code is printed as two hex digits, for example ReadErrors gives "B2".
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::uint8_t command = code(last_);
    return "From " + std::string(address) + ":" + std::to_string(port) + ": an answer that is not a reply to " +
           kDigits[command >> 4] + kDigits[command & 15] + " was ignored, and no reply came within " +
           std::to_string(wait_ms) + " ms";
}

void PollState::set_converter(std::array<std::uint8_t, 4> address, std::uint16_t port) {
    converter_ = address;
    converter_port_ = port;
}

// Sending a read or B5/B6 resets the stray count, so not_replies only counts datagrams since that
// command.
void PollState::sent(PollCommand command) {
    switch (command) {
    case PollCommand::ReadStatus:
    case PollCommand::ReadErrors:
    case PollCommand::ReadTransparent:
    case PollCommand::SlavePolls:
    case PollCommand::SinglePoll:
        last_ = command;
        not_replies_ = 0;
        break;
    default:
        break;  // writes expect no reply and keep the last command
    }
}

ReplyEffect PollState::take_reply(std::array<std::uint8_t, 4> from_address, std::uint16_t from_port,
                                  std::span<const std::uint8_t> datagram) {
    // Only the converter that was asked may answer.
    if (!converter_ || from_address != *converter_ || from_port != converter_port_) return ReplyEffect::Ignored;
    // A datagram from the converter that does not start with the expected code is counted as a
    // stray.
    if (datagram.empty() || datagram[0] != code(last_)) {
        ++not_replies_;
        return ReplyEffect::Ignored;
    }
    const std::span<const std::uint8_t> body = datagram.subspan(1);
    switch (last_) {
    case PollCommand::ReadStatus: {
        // A reply longer than the 1024 rows fills the rows and stops there.
        const std::size_t bytes = std::min<std::size_t>(body.size(), kPollRows / 8);
        for (std::size_t k = 0; k < bytes; ++k)
            for (int bit = 0; bit < 8; ++bit)
                read_status_[k * 8 + bit] = (body[k] >> bit) & 1 ? PollFlag::Disable : PollFlag::Enable;
        return ReplyEffect::Flags;
    }
    case PollCommand::ReadErrors: {
        // Each counter is four little-endian bytes, and trailing bytes that do not make a whole
        // counter are ignored. For example, 01 00 00 00 gives 1 and FF FF FF FF gives -1 after the
        // cast.
        const std::size_t counters = std::min<std::size_t>(body.size() / 4, kPollRows);
        for (std::size_t k = 0; k < counters; ++k) {
            const std::uint32_t raw = std::uint32_t(body[4 * k]) | std::uint32_t(body[4 * k + 1]) << 8 |
                                      std::uint32_t(body[4 * k + 2]) << 16 | std::uint32_t(body[4 * k + 3]) << 24;
            errors_[k] = static_cast<std::int32_t>(raw);
        }
        return ReplyEffect::Errors;
    }
    case PollCommand::ReadTransparent:
        // A B4 reply without its state byte counts as a stray, not as an answer.
        if (body.empty()) {
            ++not_replies_;
            return ReplyEffect::Ignored;
        }
        // Only a byte of exactly 1 means enabled; any other value means disabled.
        transparent_ = body[0] == 1;
        return ReplyEffect::Transparent;
    // A datagram that carries the code of B5 or B6 matches last_ but changes nothing and is not
    // counted as a stray.
    default:
        return ReplyEffect::Ignored;
    }
}

}  // namespace braidor::update
