#pragma once
// What a converter in analyzer mode does with each datagram, with the
// meters on its M-Bus line simulated: the text commands are confirmed, bus
// frames are answered by the meters they address (a single E5h, a long
// frame, a collision of several meters, or the no-slave notice). No I/O.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mbus/scan_commands.h"

namespace braidor::mbus::sim {

struct SimMeter {
    int primary_address = 0;
    std::uint32_t identification = 0;  // BCD digits as hexadecimal, 0x12345678
    std::vector<Bytes> telegrams;      // answers to successive REQ_UD2
    std::string name;                  // where it came from
};

struct ConverterBehaviour {
    bool confirm_analyzer = true;             // false: answers the enable command with an error text
    std::map<int, int> slow_ms;               // primary address → delay of its answers
    std::set<int> lost;                       // primary addresses whose answers never arrive
    bool ack_every_frame = false;             // a faulty line: every bus frame is answered E5h
};

struct Answer {
    Bytes bytes;
    int delay_ms = 0;
};

class ConverterModel {
public:
    ConverterModel(std::vector<SimMeter> meters, ConverterBehaviour behaviour);

    std::vector<Answer> handle(const Bytes& datagram);

    bool analyzer_mode() const { return analyzer_; }
    const std::vector<SimMeter>& meters() const { return meters_; }
    int frames_seen() const { return frames_seen_; }

private:
    struct MeterState {
        bool selected = false;
        int next_telegram = 0;
        std::optional<bool> last_fcb;
    };

    std::vector<Answer> bus_frame(const Bytes& frame);
    std::vector<Answer> answer_from(const std::vector<std::size_t>& meters, const std::vector<Bytes>& answers);
    Bytes next_telegram(std::size_t meter, bool fcb);
    void reset_link(std::size_t meter);

    std::vector<SimMeter> meters_;
    std::vector<MeterState> state_;
    ConverterBehaviour behaviour_;
    bool analyzer_ = false;
    int frames_seen_ = 0;
};

// The meter's telegram with its A field set to `address` and the checksum
// made again.
Bytes with_address(Bytes telegram, int address);

}  // namespace braidor::mbus::sim
