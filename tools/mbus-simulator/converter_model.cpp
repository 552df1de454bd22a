/*
 * Simulates the converter's reply to each datagram. handle recognises the analyzer text commands
 * and, only in analyzer mode, passes bus frames to bus_frame, which finds the meters a short or
 * control frame addresses and what each would send. answer_from turns those per-meter answers into
 * what the line delivers: it drops lost meters, applies the largest configured delay and overlays
 * answers that arrive together. Per-meter link state (selection, telegram position, last FCB)
 * lives in state_, indexed like meters_, and only reset_link, next_telegram and the selection
 * frame change it.
 */
#include "converter_model.h"

#include <algorithm>

#include "mbus/frame.h"

namespace braidor::mbus::sim {
namespace {

// Sum modulo 256 of the bytes in [from, to); for example, bytes 0x80 and 0x90 give 0x10.
std::uint8_t checksum(const Bytes& frame, std::size_t from, std::size_t to) {
    std::uint8_t sum = 0;
    for (std::size_t i = from; i < to; ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
    return sum;
}

// A short frame is start byte, C, A, checksum of C and A, and stop byte, so exactly five bytes.
bool is_short_frame(const Bytes& f) {
    return f.size() == 5 && f[0] == 0x10 && f[4] == kFrameStop && checksum(f, 1, 3) == f[3];
}

// The two L bytes must agree and the frame must be exactly L + 6 bytes long: four header bytes
// plus checksum and stop. The checksum covers the L bytes from offset 4 up to the checksum itself.
bool is_control_frame(const Bytes& f) {
    return f.size() >= 9 && f[0] == kLongFrameStart && f[3] == kLongFrameStart && f[1] == f[2] &&
           f.size() == static_cast<std::size_t>(f[1]) + 6 && f.back() == kFrameStop &&
           checksum(f, 4, f.size() - 2) == f[f.size() - 2];
}

// Does the identification number match the selection's BCD digits, where
// a nibble Fh is a wildcard? Bytes are least significant first.
bool matches(std::uint32_t identification, const Bytes& frame) {
    // Selection byte 0 (frame offset 7) is compared with the lowest identification byte. Example:
    // identification 0x12345678 and selection bytes 78 56 34 1F match, because the last byte's
    // high nibble 1 equals that of 0x12 and its F nibble matches anything.
    for (int byte = 0; byte < 4; ++byte) {
        const std::uint8_t wanted = frame[7 + static_cast<std::size_t>(byte)];
        const auto have = static_cast<std::uint8_t>(identification >> (8 * byte));
        if ((wanted >> 4) != 0xF && (wanted >> 4) != (have >> 4)) return false;
        if ((wanted & 15) != 0xF && (wanted & 15) != (have & 15)) return false;
    }
    return true;
}

}  // namespace

// Frames shorter than eight bytes or not starting like a long frame come back unchanged. Otherwise
// the A byte is overwritten, and the checksum must be recomputed over the same range
// is_control_frame checks, or the telegram would fail validation.
Bytes with_address(Bytes telegram, int address) {
    if (telegram.size() < 8 || telegram[0] != kLongFrameStart) return telegram;
    telegram[kOffsetAddress] = static_cast<std::uint8_t>(address);
    telegram[telegram.size() - 2] = checksum(telegram, 4, telegram.size() - 2);
    return telegram;
}

// state_ is sized from meters_ after the move, which works because meters_ is declared first and
// so is initialised first; both vectors must keep the same length.
ConverterModel::ConverterModel(std::vector<SimMeter> meters, ConverterBehaviour behaviour)
    : meters_(std::move(meters)), state_(meters_.size()), behaviour_(std::move(behaviour)) {}

// The analyzer on/off commands are recognised in either mode, so a client can always switch modes.
// Everything else is ignored until analyzer mode is on.
std::vector<Answer> ConverterModel::handle(const Bytes& d) {
    if (answer_is(d, kEnableAnalyzer)) {
        // With confirm_analyzer off the mode stays off, so every later bus frame is ignored as
        // well.
        if (!behaviour_.confirm_analyzer) return {{text_bytes("\n\rUnknown command\n\r")}};
        analyzer_ = true;
        return {{text_bytes(kAnalyzerEnabledReply)}};
    }
    if (answer_is(d, kDisableAnalyzer)) {
        analyzer_ = false;
        return {{text_bytes(kAnalyzerDisabledReply)}};
    }
    const Bytes prefix = text_bytes(kLineSettingsPrefix);
    // A line-settings command is the fixed prefix followed by exactly six more bytes; any other
    // length falls through and is treated as a bus frame.
    if (d.size() == prefix.size() + 6 && std::equal(prefix.begin(), prefix.end(), d.begin())) {
        if (!analyzer_) return {};
        return {{text_bytes(kLineSettingsReply)}};
    }
    if (!analyzer_) return {};
    // Counts only datagrams passed on as bus frames in analyzer mode, including ones bus_frame
    // then ignores.
    ++frames_seen_;
    return bus_frame(d);
}

void ConverterModel::reset_link(std::size_t meter) {
    state_[meter].next_telegram = 0;
    state_[meter].last_fcb.reset();
}

// An FCB that differs from the previous one advances to the next telegram; the same FCB repeats
// the current one; the first call after a reset stays on telegram 0. Example with three telegrams
// and FCBs true, false, true, false: indices 0, 1, 2, then 2 again, because the last telegram
// keeps being repeated.
Bytes ConverterModel::next_telegram(std::size_t meter, bool fcb) {
    MeterState& s = state_[meter];
    const SimMeter& m = meters_[meter];
    // A repeated FCB asks for the same telegram again.
    if (s.last_fcb && *s.last_fcb != fcb && s.next_telegram + 1 < static_cast<int>(m.telegrams.size()))
        ++s.next_telegram;
    s.last_fcb = fcb;
    return with_address(m.telegrams[static_cast<std::size_t>(s.next_telegram)], m.primary_address);
}

// meters and answers are parallel: answers[i] is what meter meters[i] would send.
std::vector<Answer> ConverterModel::answer_from(const std::vector<std::size_t>& meters,
                                                const std::vector<Bytes>& answers) {
    std::vector<std::size_t> heard;
    std::vector<Bytes> heard_answers;
    int delay = 0;
    for (std::size_t i = 0; i < meters.size(); ++i) {
        const int address = meters_[meters[i]].primary_address;
        if (behaviour_.lost.count(address)) continue;
        if (auto slow = behaviour_.slow_ms.find(address); slow != behaviour_.slow_ms.end())
            delay = std::max(delay, slow->second);
        heard.push_back(meters[i]);
        heard_answers.push_back(answers[i]);
    }
    // No addressed meter gives the no-slave notice, but addressed meters that are all lost give
    // silence; the order of these two checks keeps those cases apart.
    if (meters.empty()) return {{text_bytes(kNoSlaveReply)}};
    if (heard.empty()) return {};  // the answer is lost on the way
    if (heard.size() == 1) return {{heard_answers[0], delay}};
    // Several meters at once: the bytes overlay on the line.
    Bytes garbled = heard_answers[0];
    for (std::size_t i = 1; i < heard_answers.size(); ++i)
        for (std::size_t j = 0; j < garbled.size() && j < heard_answers[i].size(); ++j)
            garbled[j] = static_cast<std::uint8_t>(garbled[j] & heard_answers[i][j]);
    // A one-byte overlay, such as colliding single acknowledgements, gets a second byte, so the
    // result is two bytes and no longer a one-byte answer.
    if (garbled.size() == 1) garbled.push_back(0xE5);
    return {{garbled, delay}};
}

std::vector<Answer> ConverterModel::bus_frame(const Bytes& f) {
    std::vector<std::size_t> addressed;
    std::vector<Bytes> answers;
    const Bytes ack{kSingleAck};
    // Checked before any parsing, so even malformed frames get the single acknowledgement.
    if (behaviour_.ack_every_frame) return {{ack}};
    if (is_short_frame(f)) {
        const std::uint8_t c = f[1];
        const std::uint8_t a = f[2];
        if (c == 0x40) {  // SND_NKE
            for (std::size_t i = 0; i < meters_.size(); ++i) {
                const bool hit = a == kBroadcastAddress || a == meters_[i].primary_address ||
                                 (a == kSelectedAddress && state_[i].selected);
                if (!hit) continue;
                reset_link(i);
                // A reset through the selected or broadcast address also drops the selection; a
                // reset by primary address keeps it.
                if (a == kSelectedAddress || a == kBroadcastAddress) state_[i].selected = false;
                addressed.push_back(i);
                answers.push_back(ack);
            }
            // Nobody answers a broadcast: the converter says so.
            if (a == kBroadcastAddress) return {{text_bytes(kNoSlaveReply)}};
            return answer_from(addressed, answers);
        }
        // Masking with 0xDF clears bit 0x20, the FCB, so both FCB values of REQ_UD2 match here.
        if ((c & 0xDF) == 0x5B) {  // REQ_UD2 with either FCB
            const bool fcb = (c & 0x20) != 0;
            for (std::size_t i = 0; i < meters_.size(); ++i) {
                const bool hit = a == kSelectedAddress ? state_[i].selected : a == meters_[i].primary_address;
                // Meters without telegrams stay silent rather than counting as addressed, so they
                // cannot cause a collision.
                if (!hit || meters_[i].telegrams.empty()) continue;
                addressed.push_back(i);
                answers.push_back(next_telegram(i, fcb));
            }
            return answer_from(addressed, answers);
        }
        return {};
    }
    if (is_control_frame(f)) {
        const std::uint8_t a = f[5];
        const std::uint8_t ci = f[6];
        // Seventeen bytes is the only length accepted here, and it guarantees that offsets 7 to 10
        // read by matches exist.
        if (ci == 0x52 && a == kSelectedAddress && f.size() == 17) {  // selection by secondary address
            for (std::size_t i = 0; i < meters_.size(); ++i) {
                // Every meter's flag is rewritten, so a new selection drops any earlier one that
                // no longer matches.
                state_[i].selected = matches(meters_[i].identification, f);
                if (!state_[i].selected) continue;
                reset_link(i);
                addressed.push_back(i);
                answers.push_back(ack);
            }
            return answer_from(addressed, answers);
        }
        if (ci == 0x50) {  // application reset
            for (std::size_t i = 0; i < meters_.size(); ++i) {
                if (a != kBroadcastAddress && a != meters_[i].primary_address &&
                    !(a == kSelectedAddress && state_[i].selected))
                    continue;
                reset_link(i);
                addressed.push_back(i);
                answers.push_back(ack);
            }
            if (a == kBroadcastAddress) return {{text_bytes(kNoSlaveReply)}};
            return answer_from(addressed, answers);
        }
    }
    return {};
}

}  // namespace braidor::mbus::sim
