#pragma once
// The M-Bus scan as a state machine that does no I/O of its own: the caller
// feeds it the time and the datagrams that arrive from the converter, and
// takes from it the datagrams to send and the progress reports. One step
// either sends a frame (and moves to the matching wait) or looks once at the
// answer and the time-out of the exchange in progress.
//
// A scan puts the converter into analyzer mode, sets the M-Bus line, runs a
// primary-address scan over a range of addresses or a wildcard search over
// the eight digits of the secondary address, reads each meter's answer
// telegrams through the decoder and ends by leaving analyzer mode, also
// after a stop, an abort or a converter that did not confirm.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mbus/decoder.h"
#include "mbus/scan_commands.h"
#include "mbus/scan_timing.h"
#include "mbus/slave.h"
#include "mbus/udp_endpoint.h"

namespace braidor::mbus {

enum class ScanKind { saPrimaryAddress = 1, saSecondaryAddress = 2 };

struct ScanSettings {
    ScanKind ScanType = ScanKind::saPrimaryAddress;
    std::string IP_Address;                // the converter, dotted IPv4
    std::uint16_t port = kConverterPort;   // the converter's analyzer port
    int Baudrate = 2400;
    Parity parity = Parity::even;
    bool App_Reset = false;
    int App_Reset_Byte = -1;               // -1: reset without a byte
    bool SND_NKE = false;
    int Cut_After = 3;                     // telegrams read per meter at most (0 counts as 1)
    CFieldChoice c_field;
    TimeoutStretch stretch;
    int first_address = 0;                 // primary scan range, within 0..250
    int last_address = kLastPrimaryAddress;
};

// The progress callback's arguments: kind 1 scan starts, 2 a meter or an
// address done, 3 the scan ended by itself (or a primary scan was stopped).
struct ScanReport {
    int kind = 0;
    std::uint32_t value = 0;  // primary address, or the identification number read as hexadecimal
    bool found = false;
    int scan_kind = 1;        // 1 primary, 2 secondary
    bool operator==(const ScanReport&) const = default;
};

// What the scan is doing, for a progress line.
struct ScanActivity {
    enum class Phase { idle, entering_analyzer, primary, secondary, reading_meter, leaving_analyzer };
    Phase phase = Phase::idle;
    int address = -1;          // primary address being tried
    std::string selection;     // secondary digits being tried, "12FFFFFF"
    int level = 0;             // digits given in the selection being tried (1..8), 0 when none
    int meters_found = 0;
};

// A secondary search ends by itself after this many selections in a row that
// were answered without a meter read: on a line of distinct meters every
// answered selection leads, within eight levels, to a meter read, so a line
// past it answers every selection (a faulty meter, a short circuit, a
// converter that echoes) and would otherwise search all 10^8 addresses.
inline constexpr int kMostAnsweredSelectionsWithoutMeter = 80;

// Datagrams the engine did not take as an answer.
struct RefusedDatagrams {
    int foreign = 0;    // not from the converter's address and port
    int oversized = 0;  // longer than the answer buffer
    int unexpected = 0; // no exchange waiting, or arrived after its time-out
};

class TMBusScanDecode {
public:
    explicit TMBusScanDecode(ScanPacing pacing = {}, DecodeOptions decode_options = {});

    // Refused (false) while a scan runs. Empties the slave list.
    bool Start_Scan(const ScanSettings& settings);
    void Stop_Scan() { FStopScan = true; }
    void Abort_Scan() { FAbortScan = true; }

    void step(std::int64_t now_ms);
    void receive(const Datagram& datagram, std::int64_t now_ms);

    std::vector<Bytes> take_outgoing();
    std::vector<ScanReport> take_reports();

    bool in_scan() const { return FInScan; }
    // -1 before any scan, 1 the scan ran, 2 the converter did not confirm
    // analyzer mode or the line settings.
    int result() const { return FResult; }
    const std::vector<TSlave_MBus>& slaves() const { return slave_list_; }
    const ScanSettings& settings() const { return settings_; }
    ScanActivity activity() const;
    const RefusedDatagrams& refused() const { return refused_; }
    // Why the last scan ended before its end (the line answers every
    // selection); empty when it ran to its end, was stopped or aborted.
    const std::string& cut_short() const { return cut_short_; }
    // The time-out of the exchange now awaited (ms), for tests and progress.
    std::int64_t current_timeout_ms() const { return timeout_ms_; }

private:
    enum class Step {
        idle,
        start, wait_analyzer, send_line, wait_line,
        p_start, p_broadcast, p_broadcast_wait, p_next, p_reset, p_reset_wait, p_nke, p_nke_wait, p_req,
        p_req_wait,
        s_start, s_nke, s_nke_wait, s_reset, s_reset_wait, s_broadcast, s_broadcast_wait, s_init, s_select,
        s_select_wait, s_req, s_req_wait,
        end, leave, leave_wait, finish,
    };
    enum class Wait { pending, answered, timed_out };

    bool pause_done(std::int64_t now_ms);
    void send(Bytes bytes, Exchange exchange, Step wait_step, std::int64_t now_ms);
    bool send_bus(Bytes bytes, Exchange exchange, Step wait_step, std::int64_t now_ms);
    Wait poll(std::int64_t now_ms);
    void report(int kind, std::uint32_t value, bool found);
    void end_scan(bool final_report);
    // Decodes a valid answer into the current meter; false when it is not
    // a long frame the decoder takes. Sets last_telegram_.
    bool take_telegram(const Bytes& answer);
    bool meter_read_to_end() const;
    void after_primary_read(bool found);
    void secondary_collision();
    void secondary_next_value();
    // An answered selection that gave no meter; ends the search past the bound.
    bool answered_without_meter();
    int scan_kind_number() const { return static_cast<int>(settings_.ScanType); }

    ScanPacing pacing_;
    DecodeOptions decode_options_;
    ScanSettings settings_;

    bool FInScan = false;
    bool FStopScan = false;
    bool FAbortScan = false;
    int FResult = -1;

    Step Step_Scan = Step::idle;
    std::optional<std::int64_t> pause_until_;
    bool waiting_ = false;
    std::optional<Bytes> Ans_Array;
    std::int64_t Start_Send = 0;
    std::int64_t timeout_ms_ = 0;

    int ID_Dev_Primary = 0;
    int Num_Frame_Read = 0;
    bool last_telegram_ = true;
    std::optional<TSlave_MBus> reading_;
    SecondaryDigits digits_{};
    int level_ = 0;
    int selected_level_ = 0;
    int answered_without_meter_ = 0;
    std::string cut_short_;
    int Count_Disable_Analyzer = 0;
    bool Enable_Send_In_Last_Step = false;

    std::vector<TSlave_MBus> slave_list_;
    std::vector<Bytes> outgoing_;
    std::vector<ScanReport> reports_;
    RefusedDatagrams refused_;
};

}  // namespace braidor::mbus
