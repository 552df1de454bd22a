#pragma once
// Drives the scan state machine through scripted converter answers, with
// simulated time: no sockets, no sleeping.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mbus/scan_engine.h"
#include "core/mbus/telegram_builder.h"

namespace braidor::mbus::test {

inline const std::string kConverterIp = "10.0.0.7";

// One datagram that the converter (or someone else) sends back.
struct Reply {
    Bytes bytes;
    std::int64_t delay_ms = 0;
    std::string address = kConverterIp;
    std::uint16_t port = kConverterPort;
    std::size_t length = 0;  // on the wire; 0 means bytes.size()
};

struct ScriptLine {
    Bytes sent;
    std::vector<Reply> replies;  // none: nobody answers
};

using Responder = std::function<std::vector<Reply>(const Bytes& sent)>;

struct ScanRun {
    std::vector<Bytes> sent;
    std::vector<ScanReport> reports;
    std::int64_t elapsed_ms = 0;
};

// Steps the engine every 40 ms of simulated time until the scan ends.
// `on_step` may stop or abort the engine in the middle.
inline ScanRun run_scan(TMBusScanDecode& engine, const ScanSettings& settings, const Responder& responder,
                        const std::function<void(TMBusScanDecode&, const ScanRun&)>& on_step = {}) {
    ScanRun run;
    EXPECT_TRUE(engine.Start_Scan(settings));
    std::vector<std::pair<std::int64_t, Reply>> pending;
    std::int64_t now = 1000;
    for (int steps = 0; engine.in_scan() && steps < 200000; ++steps, now += 40) {
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->first > now) {
                ++it;
                continue;
            }
            const Reply& r = it->second;
            engine.receive({r.address, r.port, r.bytes, r.length ? r.length : r.bytes.size()}, now);
            it = pending.erase(it);
        }
        engine.step(now);
        for (Bytes& sent : engine.take_outgoing()) {
            for (Reply& reply : responder(sent)) pending.emplace_back(now + reply.delay_ms, std::move(reply));
            run.sent.push_back(std::move(sent));
        }
        for (const ScanReport& r : engine.take_reports()) run.reports.push_back(r);
        if (on_step) on_step(engine, run);
    }
    run.elapsed_ms = now - 1000;
    EXPECT_FALSE(engine.in_scan()) << "the scan did not end";
    return run;
}

// Answers each sent datagram with the next line of the script and checks
// that the engine sent exactly what the line expects.
class Script {
public:
    explicit Script(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}
    Responder responder() {
        return [this](const Bytes& sent) -> std::vector<Reply> {
            if (next_ >= lines_.size()) {
                ADD_FAILURE() << "unscripted datagram " << hex(sent);
                return {};
            }
            const ScriptLine& line = lines_[next_++];
            EXPECT_EQ(hex(sent), hex(line.sent)) << "datagram " << next_;
            return line.replies;
        };
    }
    bool finished() const { return next_ == lines_.size(); }

    static std::string hex(const Bytes& bytes) {
        static const char* digits = "0123456789ABCDEF";
        std::string text;
        for (std::uint8_t b : bytes) {
            text += digits[b >> 4];
            text += digits[b & 15];
            text += ' ';
        }
        return text;
    }

private:
    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
};

// Frames and answers, named as the scan sends and expects them.
inline Bytes enable() { return text_bytes(kEnableAnalyzer); }
inline Bytes disable() { return text_bytes(kDisableAnalyzer); }
inline Bytes line(std::uint32_t baud = 2400, Parity parity = Parity::even) {
    return line_settings_command(baud, parity);
}
inline Reply enabled() { return {text_bytes(kAnalyzerEnabledReply)}; }
inline Reply disabled() { return {text_bytes(kAnalyzerDisabledReply)}; }
inline Reply done() { return {text_bytes(kLineSettingsReply)}; }
inline Reply ack() { return {{0xE5}}; }
inline Reply no_slave() { return {text_bytes(kNoSlaveReply)}; }

// An RSP_UD of the meter at `address` with identification number `id`
// (eight BCD digits written as hexadecimal, 0x12345678), one volume record
// of `litres`, and DIF 1Fh at the end when more telegrams follow.
inline Bytes meter_telegram(std::uint8_t address, std::uint32_t id, std::uint8_t litres, bool more = false) {
    ByteList user_data{0x08, address, 0x72,
                       static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                       static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24),
                       0x2D, 0x2C, 0x01, 0x07, 0x55, 0x00, 0x00, 0x00,
                       0x04, 0x13, litres, 0x00, 0x00, 0x00};
    if (more) user_data.push_back(0x1F);
    return long_frame(user_data);
}

inline ScanSettings settings_for(ScanKind kind, int first = 0, int last = kLastPrimaryAddress) {
    ScanSettings s;
    s.ScanType = kind;
    s.IP_Address = kConverterIp;
    s.first_address = first;
    s.last_address = last;
    return s;
}

// No pauses before bus frames: the scripts run in few simulated steps.
inline ScanPacing quick_pacing() { return {40, 0, 0}; }

}  // namespace braidor::mbus::test
