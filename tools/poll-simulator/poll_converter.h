#pragma once
// The poll state of a simulated Modbus-master converter and its answers to
// the command datagrams B0 ... B6.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "update/poll_state.h"

namespace braidor::sim {

class PollConverter {
public:
    // slave_ids: the Modbus slave of each poll (from the access table), for B5.
    explicit PollConverter(std::vector<int> slave_ids = {});

    // The reply to one command datagram, or nothing for commands without one.
    std::optional<update::Datagram> answer(std::span<const std::uint8_t> command);

    bool disabled(int poll) const { return disabled_[poll - 1]; }  // poll 1 ... 1024
    bool transparent() const { return transparent_; }

private:
    std::array<bool, update::kPollRows> disabled_{};
    std::array<std::int32_t, update::kPollRows> errors_{};
    std::vector<int> slave_ids_;
    bool transparent_ = false;
};

}  // namespace braidor::sim
