// Fuzzes the reply handling of the advanced functions' poll state. The
// input is a run of operations: a command sent, a reply from the converter
// or from someone else, the window shown again, or the text of a slave or
// poll number. A reply changes only what its command asks for (the flags,
// the error counters or the transparent mode), and only when it answers
// the command last sent; anything else changes nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "update/poll_state.h"

using namespace braidor;
using namespace braidor::update;
using braidor::fuzz::require;

namespace {

constexpr std::array<std::uint8_t, 4> kConverter = {192, 168, 0, 5};
constexpr std::array<std::uint8_t, 4> kStranger = {192, 168, 0, 6};

constexpr PollCommand kCommands[] = {
    PollCommand::None,       PollCommand::ReadStatus,       PollCommand::WriteStatus,
    PollCommand::ReadErrors, PollCommand::WriteTransparent, PollCommand::ReadTransparent,
    PollCommand::SlavePolls, PollCommand::SinglePoll,
};

struct Snapshot {
    std::array<PollFlag, kPollRows> flags;
    std::array<std::optional<std::int32_t>, kPollRows> errors;
    std::optional<bool> transparent;
    PollCommand last;

    explicit Snapshot(const PollState& s)
        : flags(s.read_status()), errors(s.errors()), transparent(s.transparent_enabled()), last(s.last_command()) {}
};

void reply(PollState& state, bool from_converter, std::uint16_t port, std::span<const std::uint8_t> datagram) {
    const Snapshot before(state);
    const ReplyEffect effect =
        state.take_reply(from_converter ? kConverter : kStranger, port, datagram);
    const Snapshot after(state);
    require(after.last == before.last);
    if (effect != ReplyEffect::Ignored)
        require(from_converter && port == kConverterCommandPort && !datagram.empty() &&
                datagram[0] == static_cast<std::uint8_t>(before.last));
    require((effect == ReplyEffect::Flags) == (before.last == PollCommand::ReadStatus && effect != ReplyEffect::Ignored));
    require(effect == ReplyEffect::Flags || after.flags == before.flags);
    require(effect == ReplyEffect::Errors || after.errors == before.errors);
    require(effect == ReplyEffect::Transparent || after.transparent == before.transparent);
    if (effect == ReplyEffect::Flags) {
        // Rows beyond the reply's bytes keep their contents.
        const std::size_t filled = std::min<std::size_t>((datagram.size() - 1) * 8, kPollRows);
        for (std::size_t row = filled; row < kPollRows; ++row) require(after.flags[row] == before.flags[row]);
        for (std::size_t row = 0; row < filled; ++row) require(after.flags[row] != PollFlag::Unknown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    PollState state;
    if (input.byte() & 1) state.set_converter(kConverter, kConverterCommandPort);
    while (!input.empty()) {
        switch (input.pick(7)) {
        case 0: state.sent(kCommands[input.pick(std::size(kCommands))]); break;
        case 1: {
            const std::size_t length = input.byte() * 4u + input.pick(4);
            reply(state, true, kConverterCommandPort, input.take(length));
            break;
        }
        case 2: reply(state, false, kConverterCommandPort, input.take(input.byte())); break;
        case 3: reply(state, true, static_cast<std::uint16_t>(kConverterCommandPort + 1), input.take(input.byte())); break;
        case 4: state.forget_command(); require(state.last_command() == PollCommand::None); break;
        case 5: state.forget_transparent(); require(!state.transparent_enabled()); break;
        default: {
            const bool slave = input.byte() & 1;
            const std::string_view text = fuzz::as_text(input.take(input.pick(8)));
            const auto made = slave ? slave_polls_command(text, false, "slave message")
                                    : single_poll_command(text, true, "poll message");
            if (made) require(made->size() == 3 && (*made)[0] == (slave ? 0xB5 : 0xB6));
            else require(made.failure().message == (slave ? "slave message" : "poll message"));
        }
        }
    }
    return 0;
}
