#pragma once
// The poll state of a running Modbus-master converter over its UDP command
// port: the command datagrams B0 ... B6 and the handling of the replies to
// B0 (poll flags), B2 (error counters) and B4 (transparent mode). A state
// machine without sockets: datagrams in, datagrams out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace braidor::update {

inline constexpr int kPollRows = 1024;
inline constexpr std::uint16_t kConverterCommandPort = 5000;
inline constexpr std::uint16_t kPollLocalPort = 5000;
// The flag bytes that Write Status sends after its command byte.
inline constexpr int kWriteFlagBytes = 129;

using Datagram = std::vector<std::uint8_t>;

enum class PollCommand : std::uint8_t {
    None = 0,
    ReadStatus = 0xB0,
    WriteStatus = 0xB1,
    ReadErrors = 0xB2,
    WriteTransparent = 0xB3,
    ReadTransparent = 0xB4,
    SlavePolls = 0xB5,
    SinglePoll = 0xB6,
};

// What a Read Status cell shows: nothing yet, or the converter's state.
enum class PollFlag { Unknown, Enable, Disable };
std::string_view poll_flag_text(PollFlag flag);  // "", "Enable", "Disable"

// The command datagrams. `disabled` holds the Write Status of rows 1 ... 1024.
Datagram read_status_command();
Datagram write_status_command(const std::array<bool, kPollRows>& disabled);
Datagram read_errors_command();
Datagram write_transparent_command(bool enable);
Datagram read_transparent_command();
// B5 and B6 take the edit's text as typed; out of range gives the message
// (UI text 853 or 854) and nothing to send. `disable` is the choice index 1.
Result<Datagram> slave_polls_command(std::string_view slave_id_text, bool disable, std::string_view message);
Result<Datagram> single_poll_command(std::string_view poll_number_text, bool disable, std::string_view message);

// How long a command waits for the converter's reply.
inline constexpr int kReplyWaitMs = 3000;
// The converter answers only the reading commands B0, B2 and B4.
bool awaits_reply(PollCommand command);
// A write is answered by nothing; the read sent after it shows that the
// converter took it: B0 after B1, B5 and B6, B4 after B3; None for a read.
PollCommand confirming_read(PollCommand command);
// The datagram of a reading command (B0, B2, B4); empty for any other.
Datagram read_command(PollCommand command);
// What is said when the converter at address:port has not answered.
std::string no_reply_message(std::string_view address, std::uint16_t port, int wait_ms);

// What one reply changed.
enum class ReplyEffect { Ignored, Flags, Errors, Transparent };

class PollState {
public:
    PollState();

    // The converter that replies are accepted from; others are ignored.
    void set_converter(std::array<std::uint8_t, 4> address, std::uint16_t port);
    // Remembers which reply is expected after sending a command; Write
    // Status and Write Transparent Mode leave it as it was.
    void sent(PollCommand command);
    PollCommand last_command() const { return last_; }
    // No reply is expected (as when the window is shown again).
    void forget_command() { last_ = PollCommand::None; }

    // The reply handling: one datagram from `from_address`:`from_port`.
    ReplyEffect take_reply(std::array<std::uint8_t, 4> from_address, std::uint16_t from_port,
                           std::span<const std::uint8_t> datagram);

    const std::array<PollFlag, kPollRows>& read_status() const { return read_status_; }
    // Error counters; nothing for rows that no reply has reached.
    const std::array<std::optional<std::int32_t>, kPollRows>& errors() const { return errors_; }
    // The transparent-mode state of the last B4 reply (nothing before one).
    std::optional<bool> transparent_enabled() const { return transparent_; }
    void forget_transparent() { transparent_.reset(); }
    // Datagrams from the converter, since the last command was sent, that
    // were no reply to it (another command's code, or a B4 reply without its
    // byte): a malformed answer is told apart from no answer at all.
    int not_replies() const { return not_replies_; }
    // What is said when the wait for the reply to the last command ended:
    // that an answer which was no reply to it was ignored, or no_reply_message.
    std::string missing_reply_message(std::string_view address, std::uint16_t port, int wait_ms) const;

private:
    std::optional<std::array<std::uint8_t, 4>> converter_;
    std::uint16_t converter_port_ = kConverterCommandPort;
    PollCommand last_ = PollCommand::None;
    std::array<PollFlag, kPollRows> read_status_{};
    std::array<std::optional<std::int32_t>, kPollRows> errors_{};
    std::optional<bool> transparent_;
    int not_replies_ = 0;
};

}  // namespace braidor::update
