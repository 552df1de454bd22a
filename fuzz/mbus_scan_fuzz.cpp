// Fuzzes the M-Bus scan engine, the state machine that handles every UDP
// reply of a scan. The first input bytes are the scan settings; the rest is
// a run of operations: converter replies (the confirmations, NO_SLAVE, an
// acknowledgement, a long frame around the next bytes, any bytes),
// datagrams from someone else or longer than the answer buffer, time
// passing, Stop and Abort (or a new scan once one has ended). After each
// operation the engine steps once.
// Its outgoing datagrams and reports must be well formed, and after Abort
// with nobody answering the scan must end within its time-outs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "mbus/frame.h"
#include "mbus/scan_engine.h"

using namespace braidor;
using namespace braidor::mbus;
using braidor::fuzz::require;

namespace {

const std::string kConverterIp = "10.0.0.7";
constexpr int kBaudrates[] = {2400, 300, 9600, 38400, 0, -1200};

ScanSettings settings_from(fuzz::InputReader& input) {
    ScanSettings s;
    const std::uint8_t flags = input.byte();
    s.ScanType = (flags & 1) ? ScanKind::saSecondaryAddress : ScanKind::saPrimaryAddress;
    s.App_Reset = (flags & 2) != 0;
    s.SND_NKE = (flags & 4) != 0;
    s.c_field.fixed = (flags & 8) != 0;
    s.c_field.fixed_value = (flags >> 4) & 1;
    s.stretch.remote = (flags & 0x20) != 0;
    s.parity = static_cast<Parity>(input.pick(3));
    s.IP_Address = kConverterIp;
    s.Baudrate = kBaudrates[input.pick(std::size(kBaudrates))];
    s.App_Reset_Byte = static_cast<int>(input.byte()) * 2 - 1;  // -1 ... 509
    s.Cut_After = static_cast<int>(input.pick(6)) - 1;          // -1 ... 4
    s.stretch.percent = static_cast<int>(input.byte()) * 2 - 10;
    s.stretch.add_ms = static_cast<int>(input.byte()) * 10 - 100;
    s.first_address = static_cast<int>(input.byte()) - 2;
    s.last_address = static_cast<int>(input.byte()) + 2;
    return s;
}

Bytes text_reply(std::string_view text) { return Bytes(text.begin(), text.end()); }

void check_output(TMBusScanDecode& engine) {
    for (const Bytes& sent : engine.take_outgoing()) require(!sent.empty() && sent.size() <= kAnswerBufferSize);
    for (const ScanReport& r : engine.take_reports()) {
        require(r.kind >= 1 && r.kind <= 3);
        require(r.scan_kind == static_cast<int>(engine.settings().ScanType));
        if (r.kind == 2 && r.scan_kind == 1) require(r.value <= kLastPrimaryAddress);
    }
    const ScanActivity activity = engine.activity();
    require(activity.meters_found == static_cast<int>(engine.slaves().size()));
    require(activity.address <= kLastPrimaryAddress);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    TMBusScanDecode engine;
    const ScanSettings settings = settings_from(input);
    require(engine.Start_Scan(settings));
    require(!engine.Start_Scan(settings));

    std::int64_t now = 1000;
    engine.step(now);  // the command that enters analyzer mode
    const auto answer = [&](Bytes bytes, std::size_t length = 0, std::uint16_t port = kConverterPort,
                            const std::string& address = kConverterIp) {
        if (length == 0) length = bytes.size();
        const bool in_scan = engine.in_scan();
        const int unexpected = engine.refused().unexpected;
        engine.receive({address, port, std::move(bytes), length}, now);
        // After the end of a scan every datagram is refused.
        if (!in_scan) require(engine.refused().unexpected == unexpected + 1);
    };
    while (!input.empty()) {
        switch (input.pick(12)) {
        case 0: answer(text_reply(kAnalyzerEnabledReply)); break;
        case 1: answer(text_reply(kLineSettingsReply)); break;
        case 2: answer(text_reply(kNoSlaveReply)); break;
        case 3: answer(Bytes{0xE5}); break;
        case 4: answer(fuzz::long_frame(input.take(input.byte()))); break;
        case 5: {
            const auto part = input.take(input.byte());
            answer(Bytes(part.begin(), part.end()));
            break;
        }
        case 6: answer(text_reply(kAnalyzerDisabledReply)); break;
        case 7: answer(text_reply(kAnalyzerEnabledReply), 0, kConverterPort, "10.0.0.8"); break;
        case 8: answer(text_reply(kLineSettingsReply), 0, static_cast<std::uint16_t>(kConverterPort + 1)); break;
        case 9: answer(Bytes{0xE5}, kAnswerBufferSize + 1 + input.byte()); break;
        case 10: {
            // Time passes, stepping every 40 ms.
            const int steps = input.byte();
            for (int k = 0; k < steps && engine.in_scan(); ++k) {
                now += 40;
                engine.step(now);
            }
            break;
        }
        default:
            if (!engine.in_scan()) {
                // The next scan starts afresh.
                require(engine.Start_Scan(settings) && engine.slaves().empty());
                require(engine.refused().foreign == 0 && engine.refused().unexpected == 0);
            } else if (input.byte() & 1) {
                engine.Abort_Scan();
            } else {
                engine.Stop_Scan();
            }
        }
        now += 40;
        engine.step(now);
        check_output(engine);
    }

    // Abort with nobody answering ends the scan within its time-outs.
    engine.Abort_Scan();
    for (int k = 0; k < 20000 && engine.in_scan(); ++k) {
        now += 40;
        engine.step(now);
    }
    require(!engine.in_scan());
    check_output(engine);
    require(engine.result() == 1 || engine.result() == 2);
    for (const TSlave_MBus& meter : engine.slaves()) {
        for (const TVariable_MBus& record : meter.List_Var)
            require(record.totdati.size() == 2 * static_cast<std::size_t>(record.nbyte));
    }
    return 0;
}
