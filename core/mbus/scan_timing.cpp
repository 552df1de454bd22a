/*
 * Computes one exchange's time-out from the baud rate, the exchange kind and the user's stretch
 * settings.
 */
#include "mbus/scan_timing.h"

#include <algorithm>

namespace braidor::mbus {

std::int64_t exchange_timeout_ms(Exchange exchange, int baudrate, const TimeoutStretch& stretch) {
    const std::int64_t baud = baudrate > 0 ? baudrate : 2400;
    const std::int64_t remote = stretch.remote ? kRemoteAddMs : 0;
    std::int64_t base = 0;
    switch (exchange) {
        case Exchange::converter_command: base = 1000 + remote; break;
        // At 2400 baud, 330000 / 2400 is 137 by integer division, and adding 450 gives 587 ms
        // before any stretching.
        case Exchange::short_bus: base = 330000 / baud + 400 + remote + 50; break;
        case Exchange::req_ud2: base = 3245000 / baud + 400 + remote + 50; break;
    }
    // A percentage below 1 counts as 1, and a negative addition counts as 0.
    const std::int64_t percent = std::max(stretch.percent, 1);
    return base * percent / 100 + std::max(stretch.add_ms, 0);
}

}  // namespace braidor::mbus
