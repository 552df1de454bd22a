#pragma once
// The time-outs and pauses of a scan. The converter's text commands wait
// 1000 ms; a short bus exchange 330000 / baud + 400 + 50 ms and a REQ_UD2
// 3245000 / baud + 400 + 50 ms; remote scanning adds 10000 ms to each. For
// slow or remote lines the user may also stretch every time-out by a
// percentage and add a fixed number of milliseconds.

#include <cstdint>

namespace braidor::mbus {

enum class Exchange { converter_command, short_bus, req_ud2 };

struct TimeoutStretch {
    bool remote = false;      // "Enable Remote Scan (Enlarge TimeOut)": + 10000 ms
    int percent = 100;        // applied to the computed time-out
    int add_ms = 0;           // added after the percentage
};

inline constexpr int kRemoteAddMs = 10000;

// The time-out of one exchange in milliseconds. A baud rate of 0 or less
// counts as 2400.
std::int64_t exchange_timeout_ms(Exchange exchange, int baudrate, const TimeoutStretch& stretch);

// Pauses and the step interval of the scan thread. The defaults are the
// converter's; tests and the simulator demos may shorten the pauses.
struct ScanPacing {
    std::int64_t step_ms = 40;                 // one state-machine step
    std::int64_t pause_primary_ms = 500;       // before each bus frame, primary scan
    std::int64_t pause_secondary_ms = 800;     // before each bus frame, secondary search
};

}  // namespace braidor::mbus
