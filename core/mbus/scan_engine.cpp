/*
 * Drives the M-Bus scan one step at a time. step() advances the Step_Scan state machine and queues
 * frames in outgoing_ and progress in reports_. receive() stores at most one answer per exchange
 * in Ans_Array, and the next poll() picks it up. Every exchange is a send() or send_bus() followed
 * by a wait step that polls until an answer arrives or the time-out passes; bus frames first wait
 * out the pacing pause, converter commands do not. Decoded meters collect in slave_list_, and
 * every ending, stop and abort included, runs the leave steps before FInScan drops.
 */
#include "mbus/scan_engine.h"

#include <algorithm>
#include <utility>

#include "mbus/frame.h"

namespace braidor::mbus {

TMBusScanDecode::TMBusScanDecode(ScanPacing pacing, DecodeOptions decode_options)
    : pacing_(pacing), decode_options_(std::move(decode_options)) {}

bool TMBusScanDecode::Start_Scan(const ScanSettings& settings) {
    // A running scan is never restarted; its state stays untouched.
    if (FInScan) return false;
    settings_ = settings;
    // Both ends are clamped separately, so a range such as 40..10 survives and p_next ends the
    // primary scan at once.
    settings_.first_address = std::clamp(settings_.first_address, 0, kLastPrimaryAddress);
    settings_.last_address = std::clamp(settings_.last_address, 0, kLastPrimaryAddress);
    // An out-of-range reset byte falls back to a reset without a byte.
    if (settings_.App_Reset_Byte > 255) settings_.App_Reset_Byte = -1;
    slave_list_.clear();
    reading_.reset();
    outgoing_.clear();
    reports_.clear();
    refused_ = {};
    answered_without_meter_ = 0;
    cut_short_.clear();
    FStopScan = false;
    FAbortScan = false;
    Enable_Send_In_Last_Step = false;
    pause_until_.reset();
    waiting_ = false;
    Ans_Array.reset();
    Step_Scan = Step::start;
    FInScan = true;
    return true;
}

// Hands over everything queued since the last take and leaves the queue empty.
std::vector<Bytes> TMBusScanDecode::take_outgoing() { return std::exchange(outgoing_, {}); }
std::vector<ScanReport> TMBusScanDecode::take_reports() { return std::exchange(reports_, {}); }

void TMBusScanDecode::receive(const Datagram& datagram, std::int64_t now_ms) {
    if (!FInScan) {
        ++refused_.unexpected;
        return;
    }
    // Only the configured converter's address and port count as answers.
    if (datagram.address != settings_.IP_Address || datagram.port != settings_.port) {
        ++refused_.foreign;
        return;
    }
    // The first datagram within the time-out is the answer; any later one for the same exchange,
    // or one after poll() saw a time-out, is only counted. The strict > matches poll(), so a
    // datagram exactly at the time-out is still taken.
    if (!waiting_ || Ans_Array || now_ms > Start_Send + timeout_ms_) {
        ++refused_.unexpected;
        return;
    }
    if (datagram.length > kAnswerBufferSize || datagram.bytes.size() > kAnswerBufferSize) {
        // Judged as an answer that fits no expected form, never copied.
        ++refused_.oversized;
        // An empty answer makes poll() report answered, and every later check (expected reply,
        // single ack, long frame) then rejects it.
        Ans_Array = Bytes{};
        return;
    }
    Ans_Array = datagram.bytes;
}

ScanActivity TMBusScanDecode::activity() const {
    ScanActivity a;
    a.meters_found = static_cast<int>(slave_list_.size());
    switch (Step_Scan) {
        case Step::idle: a.phase = ScanActivity::Phase::idle; break;
        case Step::start: case Step::wait_analyzer: case Step::send_line: case Step::wait_line:
            a.phase = ScanActivity::Phase::entering_analyzer;
            break;
        case Step::end: case Step::leave: case Step::leave_wait: case Step::finish:
            a.phase = ScanActivity::Phase::leaving_analyzer;
            break;
        case Step::s_req: case Step::s_req_wait:
            a.phase = ScanActivity::Phase::reading_meter;
            a.selection = digits_text(digits_);
            // Levels are zero-based internally and shown as 1..8.
            a.level = selected_level_ + 1;
            break;
        default:
            if (settings_.ScanType == ScanKind::saPrimaryAddress) {
                a.phase = ScanActivity::Phase::primary;
                // No address is shown while the broadcast wake-up runs. The min caps the display
                // because ID_Dev_Primary ends one past last_address.
                if (Step_Scan != Step::p_start && Step_Scan != Step::p_broadcast &&
                    Step_Scan != Step::p_broadcast_wait)
                    a.address = std::min(ID_Dev_Primary, settings_.last_address);
            } else {
                a.phase = ScanActivity::Phase::secondary;
                if (Step_Scan == Step::s_select || Step_Scan == Step::s_select_wait) {
                    a.selection = digits_text(digits_);
                    a.level = level_ + 1;
                }
            }
    }
    return a;
}

bool TMBusScanDecode::pause_done(std::int64_t now_ms) {
    const std::int64_t pause = settings_.ScanType == ScanKind::saPrimaryAddress ? pacing_.pause_primary_ms
                                                                                  : pacing_.pause_secondary_ms;
    // The first call arms the deadline, and later calls wait for it. Reset on success, so the next
    // frame gets a fresh pause; for example, with a 100 ms pause, calls at 0 and 50 return false
    // and a call at 100 returns true.
    if (!pause_until_) pause_until_ = now_ms + pause;
    if (now_ms < *pause_until_) return false;
    pause_until_.reset();
    return true;
}

void TMBusScanDecode::send(Bytes bytes, Exchange exchange, Step wait_step, std::int64_t now_ms) {
    // Clearing the old answer first means a stale datagram can never satisfy the new wait.
    Ans_Array.reset();
    outgoing_.push_back(std::move(bytes));
    Start_Send = now_ms;
    // The time-out depends on the kind of exchange, the line's baud rate and the stretch setting.
    timeout_ms_ = exchange_timeout_ms(exchange, settings_.Baudrate, settings_.stretch);
    waiting_ = true;
    Step_Scan = wait_step;
}

bool TMBusScanDecode::send_bus(Bytes bytes, Exchange exchange, Step wait_step, std::int64_t now_ms) {
    // While pausing, nothing is sent and the step stays put, so the same send step retries on the
    // next call.
    if (!pause_done(now_ms)) return false;
    send(std::move(bytes), exchange, wait_step, now_ms);
    return true;
}

TMBusScanDecode::Wait TMBusScanDecode::poll(std::int64_t now_ms) {
    // An answer wins over the time-out. Clearing waiting_ makes receive() refuse further
    // datagrams, and Ans_Array stays readable until the next send.
    if (Ans_Array) {
        waiting_ = false;
        return Wait::answered;
    }
    if (now_ms > Start_Send + timeout_ms_) {
        waiting_ = false;
        return Wait::timed_out;
    }
    return Wait::pending;
}

void TMBusScanDecode::report(int kind, std::uint32_t value, bool found) {
    reports_.push_back({kind, value, found, scan_kind_number()});
}

void TMBusScanDecode::end_scan(bool final_report) {
    // Remembered until finish, where it decides whether a kind 3 report is queued.
    Enable_Send_In_Last_Step = final_report;
    // Restarts the count, so each ending gets up to three disable-analyzer attempts.
    Count_Disable_Analyzer = 0;
    waiting_ = false;
    pause_until_.reset();
    // Jumps straight to leave, skipping Step::end.
    Step_Scan = Step::leave;
}

bool TMBusScanDecode::take_telegram(const Bytes& answer) {
    if (!is_scan_long_frame(answer)) return false;
    // An empty reading_ marks the meter's first telegram, which appends a new slave; later
    // telegrams of the same meter overwrite that last entry.
    const bool first = !reading_.has_value();
    auto decoded = decode_telegram(answer, reading_, decode_options_);
    // A decode that leaves reading_ empty is refused like a bad frame.
    if (!decoded || !reading_) return false;
    if (first)
        slave_list_.push_back(*reading_);
    else
        slave_list_.back() = *reading_;
    last_telegram_ = decoded->last_telegram;
    ++Num_Frame_Read;
    return true;
}

bool TMBusScanDecode::meter_read_to_end() const {
    // Cut_After of 0 or less counts as 1. With Cut_After 3, a meter is read for up to three
    // telegrams unless the decoder flags one as its last sooner.
    return last_telegram_ || Num_Frame_Read >= std::max(settings_.Cut_After, 1);
}

void TMBusScanDecode::after_primary_read(bool found) {
    // Found or not, every address tried gets one kind 2 report before moving to the next.
    report(2, static_cast<std::uint32_t>(ID_Dev_Primary), found);
    ++ID_Dev_Primary;
    Step_Scan = Step::p_next;
}

bool TMBusScanDecode::answered_without_meter() {
    // Counted for every answered selection, single acks included, and reset only when a meter is
    // read to its end. The 80th in a row ends the search with a final report.
    if (++answered_without_meter_ < kMostAnsweredSelectionsWithoutMeter) return false;
    cut_short_ = "the line answers every selection: " + std::to_string(answered_without_meter_) +
                 " selections in a row were answered without a meter's telegram, the last " + digits_text(digits_) +
                 " (a faulty meter, a short circuit or a converter that echoes); the search was ended";
    end_scan(true);
    return true;
}

void TMBusScanDecode::secondary_collision() {
    // A garbled answer means several meters match; fixing one more digit (starting at 0) narrows
    // it. At level 7 all eight digits are fixed, so the search moves on instead.
    if (level_ < 7) {
        ++level_;
        digits_[static_cast<std::size_t>(level_)] = 0;
        Step_Scan = Step::s_select;
    } else {
        secondary_next_value();
    }
}

void TMBusScanDecode::secondary_next_value() {
    auto digit = [this]() -> int& { return digits_[static_cast<std::size_t>(level_)]; };
    ++digit();
    // Carry: a digit past 9 turns back into a wildcard (-1) and the digit one level up advances.
    // For example, digits 1,2,9 at level 2 become 1,3 at level 1. Overflow at level 0 means every
    // value was tried.
    while (digit() > 9) {
        digit() = -1;
        if (level_ == 0) {
            end_scan(true);
            return;
        }
        --level_;
        ++digit();
    }
    Step_Scan = Step::s_select;
}

void TMBusScanDecode::step(std::int64_t now_ms) {
    if (!FInScan) return;
    const bool ending = Step_Scan == Step::end || Step_Scan == Step::leave || Step_Scan == Step::leave_wait ||
                        Step_Scan == Step::finish;
    // Abort forces the leave sequence without a final report, but never restarts one already under
    // way.
    if (FAbortScan && !ending) end_scan(false);

    const std::uint8_t send_c = send_c_field(settings_.c_field);
    const auto address = [this] { return static_cast<std::uint8_t>(ID_Dev_Primary); };

    switch (Step_Scan) {
        case Step::idle: break;

        case Step::start:
            // Cleared here, so a result of 2 only ever reflects this scan.
            FResult = -1;
            send(text_bytes(kEnableAnalyzer), Exchange::converter_command, Step::wait_analyzer, now_ms);
            break;
        case Step::wait_analyzer:
        case Step::wait_line: {
            const Wait w = poll(now_ms);
            if (w == Wait::pending) break;
            const std::string_view expected =
                Step_Scan == Step::wait_analyzer ? kAnalyzerEnabledReply : kLineSettingsReply;
            // A time-out and a wrong reply both give result 2 and go straight to leaving analyzer
            // mode.
            if (w == Wait::timed_out || !answer_is(*Ans_Array, expected)) {
                FResult = 2;
                end_scan(false);
            } else if (Step_Scan == Step::wait_analyzer) {
                Step_Scan = Step::send_line;
            } else {
                Step_Scan = settings_.ScanType == ScanKind::saPrimaryAddress ? Step::p_start : Step::s_start;
            }
            break;
        }
        case Step::send_line:
            // A negative baud rate is sent as 0.
            send(line_settings_command(static_cast<std::uint32_t>(std::max(settings_.Baudrate, 0)), settings_.parity),
                 Exchange::converter_command, Step::wait_line, now_ms);
            break;

        // Primary scan.
        case Step::p_start:
            report(1, 0, false);
            Step_Scan = Step::p_broadcast;
            break;
        case Step::p_broadcast:
            send_bus(snd_nke_frame(kBroadcastAddress), Exchange::short_bus, Step::p_broadcast_wait, now_ms);
            break;
        case Step::p_broadcast_wait:
            // Answer and time-out alike move on; nothing in a reply to the broadcast is checked.
            if (poll(now_ms) == Wait::pending) break;
            ID_Dev_Primary = settings_.first_address;
            Step_Scan = Step::p_next;
            break;
        case Step::p_next:
            // Stop is honoured only between addresses, so a meter being read finishes first and
            // the scan still ends with a final report.
            if (ID_Dev_Primary > settings_.last_address || FStopScan) {
                end_scan(true);
                break;
            }
            Num_Frame_Read = 0;
            reading_.reset();
            // Per address: optional application reset, then optional SND_NKE, then REQ_UD2.
            Step_Scan = settings_.App_Reset ? Step::p_reset : settings_.SND_NKE ? Step::p_nke : Step::p_req;
            break;
        case Step::p_reset:
            send_bus(application_reset_frame(address(), send_c, settings_.App_Reset_Byte), Exchange::short_bus,
                     Step::p_reset_wait, now_ms);
            break;
        case Step::p_reset_wait:
            if (poll(now_ms) == Wait::pending) break;
            Step_Scan = settings_.SND_NKE ? Step::p_nke : Step::p_req;
            break;
        case Step::p_nke:
            send_bus(snd_nke_frame(address()), Exchange::short_bus, Step::p_nke_wait, now_ms);
            break;
        case Step::p_nke_wait:
            if (poll(now_ms) == Wait::pending) break;
            Step_Scan = Step::p_req;
            break;
        case Step::p_req:
            // Num_Frame_Read goes into the C field, so each follow-up request differs from the
            // previous one.
            send_bus(req_ud2_frame(address(), req_ud2_c_field(settings_.c_field, Num_Frame_Read)), Exchange::req_ud2,
                     Step::p_req_wait, now_ms);
            break;
        case Step::p_req_wait: {
            const Wait w = poll(now_ms);
            if (w == Wait::pending) break;
            // A time-out or an answer that is not a decodable long frame both count as no meter at
            // this address.
            if (w == Wait::answered && take_telegram(*Ans_Array)) {
                if (meter_read_to_end())
                    after_primary_read(true);
                else
                    Step_Scan = Step::p_req;
            } else {
                after_primary_read(false);
            }
            break;
        }

        // Secondary search.
        case Step::s_start:
            report(1, 0, false);
            // Unlike the primary scan, SND_NKE here comes before the application reset.
            Step_Scan = settings_.SND_NKE ? Step::s_nke : settings_.App_Reset ? Step::s_reset : Step::s_broadcast;
            break;
        case Step::s_nke:
            send_bus(snd_nke_frame(kSelectedAddress), Exchange::short_bus, Step::s_nke_wait, now_ms);
            break;
        case Step::s_nke_wait:
            if (poll(now_ms) == Wait::pending) break;
            Step_Scan = settings_.App_Reset ? Step::s_reset : Step::s_broadcast;
            break;
        case Step::s_reset:
            send_bus(application_reset_frame(kBroadcastAddress, send_c, settings_.App_Reset_Byte), Exchange::short_bus,
                     Step::s_reset_wait, now_ms);
            break;
        case Step::s_reset_wait:
            if (poll(now_ms) == Wait::pending) break;
            Step_Scan = Step::s_broadcast;
            break;
        case Step::s_broadcast:
            send_bus(snd_nke_frame(kBroadcastAddress), Exchange::short_bus, Step::s_broadcast_wait, now_ms);
            break;
        case Step::s_broadcast_wait:
            if (poll(now_ms) == Wait::pending) break;
            Step_Scan = Step::s_init;
            break;
        case Step::s_init:
            // Every digit starts as a wildcard except the first, which starts at 0 on level 0.
            digits_.fill(-1);
            level_ = 0;
            digits_[0] = 0;
            Step_Scan = Step::s_select;
            break;
        case Step::s_select:
            if (FStopScan) {
                // A stopped secondary search ends without the final kind 3 report.
                end_scan(false);
                break;
            }
            send_bus(selection_frame(digits_, send_c), Exchange::short_bus, Step::s_select_wait, now_ms);
            break;
        case Step::s_select_wait: {
            const Wait w = poll(now_ms);
            if (w == Wait::pending) break;
            // Silence or the no-slave reply means no meter matches this selection.
            if (w == Wait::timed_out || answer_is(*Ans_Array, kNoSlaveReply)) {
                secondary_next_value();
            } else if (answered_without_meter()) {
                break;
            } else if (is_single_ack(*Ans_Array)) {
                selected_level_ = level_;
                Num_Frame_Read = 0;
                reading_.reset();
                Step_Scan = Step::s_req;
            } else {
                secondary_collision();
            }
            break;
        }
        case Step::s_req:
            if (FStopScan) {
                end_scan(false);
                break;
            }
            send_bus(req_ud2_frame(kSelectedAddress, req_ud2_c_field(settings_.c_field, Num_Frame_Read)),
                     Exchange::req_ud2, Step::s_req_wait, now_ms);
            break;
        case Step::s_req_wait: {
            const Wait w = poll(now_ms);
            if (w == Wait::pending) break;
            // The search resumes from the level of the selection that found this meter.
            level_ = selected_level_;
            if (w == Wait::answered && take_telegram(*Ans_Array)) {
                if (!meter_read_to_end()) {
                    Step_Scan = Step::s_req;
                    break;
                }
                const std::string& id = slave_list_.back().Secondary_Addresss;
                std::uint32_t value = 0;
                // Each character of the identification number becomes one hexadecimal nibble, so
                // "12345678" reports 0x12345678.
                for (char c : id) value = value << 4 | static_cast<std::uint32_t>(
                                              c >= 'A' ? c - 'A' + 10 : c >= 'a' ? c - 'a' + 10 : c - '0');
                report(2, value, true);
                answered_without_meter_ = 0;
                secondary_next_value();
            } else if (w == Wait::answered) {
                // An answer that does not decode is treated like a collision of several meters.
                secondary_collision();
            } else {
                secondary_next_value();
            }
            break;
        }

        // End sequence: leave analyzer mode, up to three commands.
        case Step::end:
            end_scan(Enable_Send_In_Last_Step);
            break;
        case Step::leave:
            ++Count_Disable_Analyzer;
            send(text_bytes(kDisableAnalyzer), Exchange::converter_command, Step::leave_wait, now_ms);
            break;
        case Step::leave_wait: {
            const Wait w = poll(now_ms);
            if (w == Wait::pending) break;
            const bool confirmed = w == Wait::answered && answer_is(*Ans_Array, kAnalyzerDisabledReply);
            // Stops after a confirmed disable or the third attempt, whichever comes first.
            Step_Scan = confirmed || Count_Disable_Analyzer >= 3 ? Step::finish : Step::leave;
            break;
        }
        case Step::finish:
            break;
    }

    // Runs in the same call that reached finish. A result of 2 survives, and any other ending
    // counts as a scan that ran.
    if (Step_Scan == Step::finish) {
        Step_Scan = Step::idle;
        waiting_ = false;
        if (FResult != 2) FResult = 1;
        FInScan = false;
        if (Enable_Send_In_Last_Step) report(3, 0, false);
    }
}

}  // namespace braidor::mbus
