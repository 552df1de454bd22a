// The scan state machine against scripted converters, in simulated time.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <functional>
#include <optional>
#include <set>

#include "mbus/scan_engine.h"
#include "core/mbus/scan_script.h"

namespace braidor::mbus::test {
namespace {

// Kind 1 starts a scan, kind 2 ends one address with that address and whether a meter answered,
// and kind 3 ends the scan. The last value is 1 in the primary reports and 2 in the secondary ones
// below.
constexpr ScanReport primary_start{1, 0, false, 1};
constexpr ScanReport primary_end{3, 0, false, 1};
ScanReport address_done(int address, bool found) { return {2, static_cast<std::uint32_t>(address), found, 1}; }

// A REQ_UD2 frame for one address. Its C field defaults to 0x7B, and repeated reads of one meter
// alternate it with 0x5B.
Bytes req(std::uint8_t address, std::uint8_t c = 0x7B) { return req_ud2_frame(address, c); }

// One scripted primary scan: the range, Cut_After, the bus part of the script and the expected
// reports. It also gives how many meters are found, how many records the first gives, and the
// refused datagrams by kind.
struct PrimaryCase {
    const char* name;
    int first = 4;
    int last = 6;
    int cut_after = 3;
    std::vector<ScriptLine> bus;  // after analyzer mode and line settings, before leaving
    std::vector<ScanReport> reports;
    int meters = 0;
    int records = 0;  // of the first meter
    RefusedDatagrams refused{};
};

// The 1900 ms answer lands after the 1802 ms REQ_UD2 time-out for the line settings_for gives, so
// address 5 counts as silent. Cut_After 3 reads three telegrams while alternating the C field, and
// 0 reads one.
std::vector<PrimaryCase> primary_cases() {
    const Bytes m5 = meter_telegram(5, 0x12345678, 10);
    // An answer of 3000 bytes, which the buffer case expects the engine to refuse.
    Bytes oversized(3000, 0x68);
    return {
        {"one meter among silent addresses", 4, 6, 3,
         {{snd_nke_frame(255), {ack()}}, {req(4), {no_slave()}}, {req(5), {Reply{m5, 120}}}, {req(6), {}}},
         {primary_start, address_done(4, false), address_done(5, true), address_done(6, false), primary_end},
         1, 1},
        {"a meter that sends several telegrams is read up to the cut", 5, 5, 3,
         {{snd_nke_frame(255), {}},
          {req(5, 0x7B), {Reply{meter_telegram(5, 0x12345678, 1, true)}}},
          {req(5, 0x5B), {Reply{meter_telegram(5, 0x12345678, 2, true)}}},
          {req(5, 0x7B), {Reply{meter_telegram(5, 0x12345678, 3, true)}}}},
         {primary_start, address_done(5, true), primary_end},
         1, 3},
        {"cut after 0 reads one telegram even when more are announced", 5, 5, 0,
         {{snd_nke_frame(255), {}}, {req(5), {Reply{meter_telegram(5, 0x12345678, 1, true)}}}},
         {primary_start, address_done(5, true), primary_end},
         1, 1},
        {"addresses 0 and 250 are both polled, and nothing above", 0, 250, 3, {}, {}, 2, 1},
        {"an answer after the time-out is ignored", 5, 6, 3,
         {{snd_nke_frame(255), {}}, {req(5), {Reply{m5, 1900}}}, {req(6), {}}},
         {primary_start, address_done(5, false), address_done(6, false), primary_end},
         0, 0, {0, 0, 1}},
        {"a datagram from another port or address is no answer", 5, 5, 3,
         {{snd_nke_frame(255), {}}, {req(5), {Reply{m5, 40, kConverterIp, 10001}, Reply{m5, 40, "10.0.0.8"}}}},
         {primary_start, address_done(5, false), primary_end},
         0, 0, {2, 0, 0}},
        {"an answer longer than the buffer is refused", 5, 5, 3,
         {{snd_nke_frame(255), {}}, {req(5), {Reply{oversized}}}},
         {primary_start, address_done(5, false), primary_end},
         0, 0, {0, 1, 0}},
        {"a datagram cut by the endpoint counts by its length on the wire", 5, 5, 3,
         {{snd_nke_frame(255), {}}, {req(5), {Reply{m5, 0, kConverterIp, kConverterPort, 9000}}}},
         {primary_start, address_done(5, false), primary_end},
         0, 0, {0, 1, 0}},
        {"a bad checksum counts as no meter", 5, 5, 3,
         {{snd_nke_frame(255), {}},
          {req(5), {Reply{[&] { Bytes b = m5; b[b.size() - 2] ^= 1; return b; }()}}}},
         {primary_start, address_done(5, false), primary_end},
         0, 0},
    };
}

TEST(ScanEnginePrimary, ScriptedExchanges) {
    // Each case is copied because a case with an empty bus is filled in here.
    for (PrimaryCase c : primary_cases()) {
        SCOPED_TRACE(c.name);
        // An empty bus stands for the full range 0 to 250. The script sends a broadcast SND_NKE,
        // then one REQ_UD2 per address, with meters only at 0 and 250. That gives 251 address
        // reports between the start and end reports.
        if (c.bus.empty()) {
            // Meters at both ends of the range; every other address silent.
            c.bus.push_back({snd_nke_frame(255), {}});
            for (int a = 0; a <= 250; ++a) {
                const auto addr = static_cast<std::uint8_t>(a);
                c.bus.push_back({req(addr), a == 0 || a == 250 ? std::vector<Reply>{Reply{meter_telegram(addr, 0x100 + a, 1)}}
                                                                : std::vector<Reply>{no_slave()}});
            }
            c.reports.push_back(primary_start);
            for (int a = 0; a <= 250; ++a) c.reports.push_back(address_done(a, a == 0 || a == 250));
            c.reports.push_back(primary_end);
        }
        // Every script opens with analyzer mode and the line settings and closes with one leave
        // command, so a case lists only the bus traffic.
        std::vector<ScriptLine> lines{{enable(), {enabled()}}, {line(), {done()}}};
        lines.insert(lines.end(), c.bus.begin(), c.bus.end());
        lines.push_back({disable(), {disabled()}});
        Script script(lines);
        TMBusScanDecode engine(quick_pacing());
        ScanSettings s = settings_for(ScanKind::saPrimaryAddress, c.first, c.last);
        s.Cut_After = c.cut_after;
        // run_scan drives the engine in simulated time and answers each sent frame through the
        // script. script.finished() must then hold, so every scripted line was reached.
        const ScanRun run = run_scan(engine, s, script.responder());
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(run.reports, c.reports);
        EXPECT_EQ(engine.result(), 1);
        ASSERT_EQ(static_cast<int>(engine.slaves().size()), c.meters);
        if (c.meters > 0) EXPECT_EQ(static_cast<int>(engine.slaves()[0].List_Var.size()), c.records);
        EXPECT_EQ(engine.refused().foreign, c.refused.foreign);
        EXPECT_EQ(engine.refused().oversized, c.refused.oversized);
        EXPECT_EQ(engine.refused().unexpected, c.refused.unexpected);
    }
}

TEST(ScanEnginePrimary, ResetNkeAndFixedCField) {
    // An application reset for address 7 carrying the reset byte 0x20 set below.
    const Bytes reset53 = application_reset_frame(7, 0x53, 0x20);
    // With App_Reset and SND_NKE set, the broadcast SND_NKE is followed by the reset and then an
    // SND_NKE to the meter itself. The fixed C field keeps both reads at 0x5B, where an unfixed
    // one alternates.
    Script script({{enable(), {enabled()}},
                   {line(9600, Parity::odd), {done()}},
                   {snd_nke_frame(255), {ack()}},
                   {reset53, {ack()}},
                   {snd_nke_frame(7), {ack()}},
                   {req(7, 0x5B), {Reply{meter_telegram(7, 0x1, 1, true)}}},
                   {req(7, 0x5B), {Reply{meter_telegram(7, 0x1, 2)}}},
                   {disable(), {disabled()}}});
    TMBusScanDecode engine(quick_pacing());
    ScanSettings s = settings_for(ScanKind::saPrimaryAddress, 7, 7);
    s.Baudrate = 9600;
    s.parity = Parity::odd;
    s.App_Reset = true;
    s.App_Reset_Byte = 0x20;
    s.SND_NKE = true;
    s.c_field = {true, 0};
    run_scan(engine, s, script.responder());
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(engine.slaves().size(), 1u);
    EXPECT_EQ(engine.slaves()[0].List_Var.size(), 2u);
}

TEST(ScanEngineConverter, UnconfirmedAnalyzerModeSendsNoBusFrameAndLeavesThreeTimes) {
    // Three ways analyzer mode or the line settings go unconfirmed. Each must end with three
    // unanswered leave commands, result 2 and no report, with no REQ_UD2 in between.
    for (const auto& [name, analyzer_reply, line_reply] :
         std::vector<std::tuple<const char*, std::vector<Reply>, std::vector<Reply>>>{
             {"wrong reply", {Reply{text_bytes("Analyzer_Mode Enabled!")}}, {}},
             {"no reply", {}, {}},
             {"line settings refused", {enabled()}, {Reply{text_bytes("\n\rError")}}}}) {
        SCOPED_TRACE(name);
        std::vector<ScriptLine> lines{{enable(), analyzer_reply}};
        if (!line_reply.empty()) lines.push_back({line(), line_reply});
        for (int i = 0; i < 3; ++i) lines.push_back({disable(), {}});
        Script script(lines);
        TMBusScanDecode engine(quick_pacing());
        const ScanRun run = run_scan(engine, settings_for(ScanKind::saPrimaryAddress), script.responder());
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(engine.result(), 2);
        EXPECT_TRUE(run.reports.empty());
    }
}

// Stop lets address 0 finish and still sends the end report, while abort ends right after the
// start report. Both send the one REQ_UD2 to address 0 and exactly one leave command.
TEST(ScanEngineControl, StopEndsAfterTheCurrentAddressAndAbortAtOnce) {
    struct Case {
        const char* name;
        bool abort;
        std::vector<ScanReport> reports;
        std::size_t bus_frames;  // REQ_UD2 sent before the end
    };
    for (const Case& c : {Case{"stop", false, {primary_start, address_done(0, false), primary_end}, 1},
                          Case{"abort", true, {primary_start}, 1}}) {
        SCOPED_TRACE(c.name);
        TMBusScanDecode engine(quick_pacing());
        int leaves = 0;
        // A converter that confirms every command and leaves the bus silent, counting the leave
        // commands.
        const Responder converter = [&](const Bytes& sent) -> std::vector<Reply> {
            if (sent == enable()) return {enabled()};
            if (sent == line()) return {done()};
            if (sent == disable()) return ++leaves, std::vector<Reply>{disabled()};
            return {};  // silent bus
        };
        bool pressed = false;
        const ScanRun run = run_scan(engine, settings_for(ScanKind::saPrimaryAddress), converter,
                                     [&](TMBusScanDecode& e, const ScanRun& r) {
                                         // The hook acts once, as soon as the REQ_UD2 to address 0
                                         // is the last frame sent. So stop or abort arrives while
                                         // that address is waiting for an answer.
                                         if (pressed || r.sent.empty() || r.sent.back() != req(0)) return;
                                         pressed = true;
                                         c.abort ? e.Abort_Scan() : e.Stop_Scan();
                                     });
        EXPECT_EQ(run.reports, c.reports);
        // REQ_UD2 frames are five-byte frames with 0x7B in byte 1, the C field.
        EXPECT_EQ(std::count_if(run.sent.begin(), run.sent.end(), [](const Bytes& b) { return b.size() == 5 && b[1] == 0x7B; }),
                  static_cast<long>(c.bus_frames));
        EXPECT_EQ(leaves, 1);
        EXPECT_EQ(run.sent.back(), disable());
        EXPECT_EQ(engine.result(), 1);
    }
}

TEST(ScanEngineControl, SecondStartRefusedWhileScanning) {
    TMBusScanDecode engine(quick_pacing());
    // Result -1 means no scan has run yet. A second Start_Scan while the first runs is refused,
    // and the first scan's settings stay in place.
    EXPECT_EQ(engine.result(), -1);
    EXPECT_TRUE(engine.Start_Scan(settings_for(ScanKind::saPrimaryAddress)));
    EXPECT_FALSE(engine.Start_Scan(settings_for(ScanKind::saSecondaryAddress)));
    EXPECT_EQ(engine.settings().ScanType, ScanKind::saPrimaryAddress);
}

TEST(ScanEngineTiming, BusFramesWaitForThePauseAndTimeOutsFollowTheLine) {
    // Without quick_pacing the engine keeps the converter's own pauses. The test therefore moves
    // the clock by hand in 40 ms steps, up to 60 s.
    TMBusScanDecode engine;  // the converter's pauses
    ScanSettings s = settings_for(ScanKind::saPrimaryAddress, 3, 3);
    std::vector<std::int64_t> sent_at;
    std::int64_t now = 0;
    std::vector<std::int64_t> timeouts;
    engine.Start_Scan(s);
    for (; engine.in_scan() && now < 60000; now += 40) {
        engine.step(now);
        for (const Bytes& b : engine.take_outgoing()) {
            sent_at.push_back(now);
            timeouts.push_back(engine.current_timeout_ms());
            // Only the enable and line commands get answers, and everything on the bus stays
            // silent.
            if (b == enable()) engine.receive({kConverterIp, kConverterPort, enabled().bytes, enabled().bytes.size()}, now);
            if (b == line()) engine.receive({kConverterIp, kConverterPort, done().bytes, done().bytes.size()}, now);
        }
    }
    // enable, line, broadcast SND_NKE (silent), REQ_UD2 (silent), three leave commands
    ASSERT_EQ(sent_at.size(), 7u);
    // A bus frame waits at least 500 ms after the previous exchange. The REQ_UD2 after the silent
    // broadcast also waits out that broadcast's 587 ms time-out.
    EXPECT_GE(sent_at[2] - sent_at[1], 500);
    EXPECT_GE(sent_at[3] - sent_at[2], 587 + 500);
    // Converter commands, including the three leave commands, get 1000 ms. The broadcast SND_NKE
    // gets 587 ms and the REQ_UD2 1802 ms at the default line.
    EXPECT_EQ(timeouts, (std::vector<std::int64_t>{1000, 1000, 587, 1802, 1000, 1000, 1000}));
}

TEST(ScanEngineTiming, TimeOutFormulas) {
    struct Case {
        Exchange exchange;
        int baud;
        TimeoutStretch stretch;
        std::int64_t ms;
    };
    // A REQ_UD2 time-out is 3245000 divided by the baud rate, plus 450 ms. At 2400 baud, 3245000 /
    // 2400 is 1352, plus 450 gives 1802, and a baud of 0 gives that same value. The first stretch
    // flag adds 10000 ms. The second value scales the time-out by percent, so 200 turns 1802 into
    // 3604. The third value adds milliseconds after scaling, giving 587 * 150 / 100 + 1000.
    for (const Case& c : {Case{Exchange::short_bus, 2400, {}, 587}, Case{Exchange::req_ud2, 2400, {}, 1802},
                          Case{Exchange::req_ud2, 300, {}, 3245000 / 300 + 450},
                          Case{Exchange::converter_command, 2400, {true}, 11000},
                          Case{Exchange::short_bus, 2400, {true}, 10587},
                          Case{Exchange::req_ud2, 0, {}, 1802},
                          Case{Exchange::req_ud2, 2400, {false, 200, 0}, 3604},
                          Case{Exchange::short_bus, 2400, {false, 150, 1000}, 587 * 3 / 2 + 1000}}) {
        EXPECT_EQ(exchange_timeout_ms(c.exchange, c.baud, c.stretch), c.ms);
    }
}

// A bus of meters that answer selections by secondary address as a real
// line would: nobody, one (E5h) or a collision of several.
class SecondaryBus {
public:
    // The meter IDs on the bus and, per ID, how many telegrams it sends; an ID not listed sends
    // one.
    explicit SecondaryBus(std::vector<std::uint32_t> ids, std::map<std::uint32_t, int> telegrams = {})
        : ids_(std::move(ids)), telegrams_(std::move(telegrams)) {}

    // A selection is the 17-byte frame with 0xFD and 0x52. Reads to address 253 reach only the
    // selected meter, and an SND_NKE, whose C field is 0x40, clears the selection.
    Responder responder() {
        return [this](const Bytes& sent) -> std::vector<Reply> {
            if (sent == enable()) return {enabled()};
            if (sent == line()) return {done()};
            if (sent == disable()) return {disabled()};
            if (sent.size() == 17 && sent[5] == 0xFD && sent[6] == 0x52) return select(sent);
            if (sent.size() == 5 && sent[2] == 253 && (sent[1] == 0x7B || sent[1] == 0x5B) && selected_) {
                const int count = telegrams_.count(*selected_) ? telegrams_[*selected_] : 1;
                // Reads are counted per meter. Each telegram announces another until the ID's
                // count is reached, so with 2 telegrams the first read says more follow and the
                // second does not.
                const int n = ++read_[*selected_];
                return {Reply{meter_telegram(0, *selected_, static_cast<std::uint8_t>(n), n < count)}};
            }
            if (sent.size() == 5 && sent[1] == 0x40) {
                selected_.reset();
                return {ack()};
            }
            return {};
        };
    }
    int selections = 0;
    std::vector<std::string> collisions;

private:
    // Bytes 10 down to 7 hold the ID's digits with the most significant byte last, so reading them
    // backwards gives the mask as the ID is written. Each F digit matches anything, so mask
    // 1234567F matches both 12345670 and 12345671.
    std::vector<Reply> select(const Bytes& sent) {
        ++selections;
        std::string mask;
        for (int i = 10; i >= 7; --i) {
            static const char* d = "0123456789ABCDEF";
            mask += d[sent[static_cast<std::size_t>(i)] >> 4];
            mask += d[sent[static_cast<std::size_t>(i)] & 15];
        }
        std::vector<std::uint32_t> matching;
        for (std::uint32_t id : ids_) {
            bool match = true;
            for (int digit = 0; digit < 8; ++digit) {
                const int want = (mask[static_cast<std::size_t>(digit)] == 'F') ? -1 : mask[static_cast<std::size_t>(digit)] - '0';
                const int have = static_cast<int>(id >> (28 - 4 * digit) & 15);
                if (want >= 0 && want != have) match = false;
            }
            if (match) matching.push_back(id);
        }
        // No match gets no answer, and one match is selected and acknowledged. Several matches
        // overlap into a garbled reply, and the mask is recorded as a collision.
        if (matching.empty()) return {no_slave()};
        if (matching.size() == 1) {
            selected_ = matching[0];
            return {ack()};
        }
        collisions.push_back(mask);
        return {Reply{{0xE5, 0xE5, 0x10}}};
    }

    std::vector<std::uint32_t> ids_;
    std::map<std::uint32_t, int> telegrams_;
    std::map<std::uint32_t, int> read_;
    std::optional<std::uint32_t> selected_;
};

TEST(ScanEngineSecondary, CollisionNeedsDeeperDigitsAndBothMetersAreFound) {
    // 0x90000000 sends two telegrams, and the other two IDs differ only in their last digit.
    SecondaryBus bus({0x12345670, 0x12345671, 0x90000000}, {{0x90000000, 2}});
    TMBusScanDecode engine(quick_pacing());
    // Level 1 tries 0 to 9 in the first digit, and 9 answers alone there. Only 1 collides at level
    // 1, and each deeper level collides again down to 1234567F. Level 8 then separates the two
    // meters, giving 10 + 7 * 10 selections in all.
    const ScanRun run = run_scan(engine, settings_for(ScanKind::saSecondaryAddress), bus.responder());
    EXPECT_EQ(bus.collisions, (std::vector<std::string>{"1FFFFFFF", "12FFFFFF", "123FFFFF", "1234FFFF", "12345FFF",
                                                         "123456FF", "1234567F"}));
    // Secondary reports carry the found ID as their value.
    EXPECT_EQ(run.reports, (std::vector<ScanReport>{{1, 0, false, 2},
                                                     {2, 0x12345670, true, 2},
                                                     {2, 0x12345671, true, 2},
                                                     {2, 0x90000000, true, 2},
                                                     {3, 0, false, 2}}));
    ASSERT_EQ(engine.slaves().size(), 3u);
    EXPECT_EQ(engine.slaves()[2].List_Var.size(), 2u);  // two telegrams read
    // Levels 1..8 each run ten values where a collision sent the search down.
    EXPECT_EQ(bus.selections, 10 + 7 * 10);
}

TEST(ScanEngineSecondary, StartFramesAndStop) {
    // SND_NKE to 253, reset to 255, SND_NKE to 255, then the first selection;
    // a stop before the second value ends without the final report.
    Script script({{enable(), {enabled()}},
                   {line(), {done()}},
                   {snd_nke_frame(253), {ack()}},
                   {application_reset_frame(255, 0x73, -1), {ack()}},
                   {snd_nke_frame(255), {}},
                   {selection_frame({0, -1, -1, -1, -1, -1, -1, -1}, 0x73), {no_slave()}},
                   {disable(), {disabled()}}});
    TMBusScanDecode engine(quick_pacing());
    ScanSettings s = settings_for(ScanKind::saSecondaryAddress);
    s.SND_NKE = true;
    s.App_Reset = true;
    // The hook stops the scan as soon as the first 17-byte selection frame has gone out, so no end
    // report follows.
    const ScanRun run = run_scan(engine, s, script.responder(), [](TMBusScanDecode& e, const ScanRun& r) {
        if (!r.sent.empty() && r.sent.back().size() == 17) e.Stop_Scan();
    });
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(run.reports, (std::vector<ScanReport>{{1, 0, false, 2}}));
}

TEST(ScanFrames, BytesOfTheScanFrames) {
    // Script::hex prints each byte as two hex digits and a space, three characters per byte.
    EXPECT_EQ(Script::hex(selection_frame({1, 2, 3, 4, 5, 6, 7, -1}, 0x73)),
              "68 0B 0B 68 73 FD 52 7F 56 34 12 FF FF FF FF D9 16 ");
    EXPECT_EQ(Script::hex(application_reset_frame(5, 0x73, -1)), "68 03 03 68 73 05 50 C8 16 ");
    EXPECT_EQ(Script::hex(snd_nke_frame(255)), "10 40 FF 3F 16 ");
    EXPECT_EQ(Script::hex(req_ud2_frame(1, 0x5B)), "10 5B 01 5C 16 ");
    // substr(13 * 3) skips the first 13 bytes. Byte 18 is 02 for even parity and 01 for odd.
    EXPECT_EQ(Script::hex(line_settings_command(2400, Parity::even)).substr(13 * 3),
              "00 00 09 60 2C 02 ");
    EXPECT_EQ(Script::hex(line_settings_command(2400, Parity::odd)).substr(18 * 3), "01 ");
}

// A line that answers every selection (a faulty meter, a short circuit, a
// converter that echoes each frame) would make the search try all 10^8
// addresses; it ends by itself, says why and still leaves analyzer mode.
TEST(ScanEngineSecondary, ALineThatAnswersEverySelectionEndsTheSearchWithTheReason) {
    struct Line {
        const char* name;
        std::function<std::vector<Reply>(const Bytes&)> bus;
    };
    const Line lines[] = {
        {"E5h to every frame", [](const Bytes&) { return std::vector<Reply>{ack()}; }},
        {"every frame echoed", [](const Bytes& sent) { return std::vector<Reply>{Reply{sent}}; }},
        {"noise", [](const Bytes&) { return std::vector<Reply>{Reply{{0x00, 0xE5, 0x7F}}}; }},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name);
        int selections = 0;
        // Counts selection frames, and every other frame gets the faulty line's answer.
        const Responder responder = [&](const Bytes& sent) -> std::vector<Reply> {
            if (sent == enable()) return {enabled()};
            if (sent == line()) return {done()};
            if (sent == disable()) return {disabled()};
            if (sent.size() == 17 && sent[6] == 0x52) ++selections;
            return l.bus(sent);
        };
        TMBusScanDecode engine(quick_pacing());
        const ScanRun run = run_scan(engine, settings_for(ScanKind::saSecondaryAddress), responder);
        // The search ends after kMostAnsweredSelectionsWithoutMeter answered selections with no
        // meter found, and names the count in cut_short. It still sends the leave command and the
        // end report, within a minute of simulated time.
        EXPECT_EQ(selections, kMostAnsweredSelectionsWithoutMeter);
        EXPECT_EQ(run.sent.back(), disable());
        EXPECT_EQ(run.reports.back(), (ScanReport{3, 0, false, 2}));
        EXPECT_EQ(engine.cut_short().rfind("the line answers every selection: 80 selections in a row", 0), 0u)
            << engine.cut_short();
        EXPECT_LT(run.elapsed_ms, 60'000);
    }
}

// The bound never cuts a healthy line short, however its meters cluster.
TEST(ScanEngineSecondary, ManyMetersWithSharedDigitsAreAllFound) {
    std::vector<std::uint32_t> ids;
    // Sixty IDs from 12345600 to 12345659, ten per second-to-last digit; i = 23 gives 0x12345600 +
    // 32 + 3 = 0x12345623. Forty more sit under 9, such as 90200003. These long runs of collisions
    // must not trip the bound.
    for (std::uint32_t i = 0; i < 60; ++i) ids.push_back(0x12345600 + (i / 10) * 16 + i % 10);  // 1234560x .. 1234565x
    for (std::uint32_t i = 0; i < 40; ++i) ids.push_back(0x90000000 + ((i / 10) << 20) + i % 10);
    SecondaryBus bus(ids);
    TMBusScanDecode engine(quick_pacing());
    const ScanRun run = run_scan(engine, settings_for(ScanKind::saSecondaryAddress), bus.responder());
    // An empty cut_short means the search ran to its end.
    EXPECT_EQ(engine.cut_short(), "");
    EXPECT_EQ(engine.slaves().size(), ids.size());
    EXPECT_EQ(run.reports.back(), (ScanReport{3, 0, false, 2}));
}

TEST(ScanEngineSecondary, TheActivityNamesTheLevelAndDigitsBeingTried) {
    SecondaryBus bus({0x12345670, 0x12345671});
    TMBusScanDecode engine(quick_pacing());
    std::set<std::pair<int, std::string>> seen;
    run_scan(engine, settings_for(ScanKind::saSecondaryAddress), bus.responder(),
             [&](TMBusScanDecode& e, const ScanRun&) {
                 // The activity reports the level and mask being tried. Level 1 starts at
                 // 0FFFFFFF, and level 8 reaches a full ID.
                 const ScanActivity a = e.activity();
                 if (a.phase == ScanActivity::Phase::secondary && !a.selection.empty()) seen.insert({a.level, a.selection});
             });
    EXPECT_TRUE(seen.contains({1, "0FFFFFFF"}));
    EXPECT_TRUE(seen.contains({3, "123FFFFF"}));
    EXPECT_TRUE(seen.contains({8, "12345671"}));
}

}  // namespace
}  // namespace braidor::mbus::test
