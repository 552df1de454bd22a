// scan: scans the M-Bus line behind a converter (or the simulator) through
// its analyzer mode, prints the meters found with their decoded records and
// may write them into a configuration's M-Bus network file.

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli_session.h"
#include "command.h"
#include "common/text.h"
#include "mbus/network_file.h"
#include "mbus/scan_driver.h"
#include "mbus/scan_result_file.h"
#include "mbus/scan_texts.h"
#include "mbus_json.h"

namespace braidor::cli {
namespace {

using namespace braidor::mbus;

// One name serves the registration at the end of the file and the usage_error lookup in run_scan,
// so a wrong word prints this command's usage line.
constexpr const char* kName = "scan";

// Set from the SIGINT handler and polled by run_scan's wait loop; it is atomic because the handler
// and the loop touch it from different contexts.
std::atomic<bool> g_interrupted{false};
extern "C" void on_interrupt(int) { g_interrupted = true; }

struct ScanOptions {
    ScanSettings settings;
    // Empty keeps the ScanPacing defaults; a value replaces both the primary and the secondary
    // pause in run_scan.
    std::optional<std::int64_t> pause_ms;
    bool json = false;
    bool usage = false;  // wrong words, not wrong values
    bool bcd_to_int = false;
    // Empty means no write: run_scan then opens no configuration and leaves every file alone.
    std::string write_name;
    // Empty with --write is refused in run_scan when the network file already exists; when it does
    // not exist, the save falls back to replace.
    std::optional<ScanSaveMode> mode;
};

// Reads the words; false on a word it does not know or a value out of range
// (the message is already printed).
bool read_options(CliContext& ctx, ScanOptions& o) {
    ScanSettings& s = o.settings;
    // Flags for the checks that can only run after every word is read, since the words may come in
    // any order.
    bool have_ip = false;
    bool primary = false;
    bool secondary = false;
    bool range = false;
    const auto& args = ctx.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        // --ip, --parity, --fix-c and --write test this in their own condition, so when one of
        // them is the last word it falls through to the final else and counts as a usage error.
        const bool has_value = i + 1 < args.size();
        // Takes the next word as its value by advancing the loop's i through the reference
        // capture, then checks it against the inclusive bounds; for example, --port 70000 prints
        // "wants a number from 1 to 65535" and stops the read.
        auto number = [&](std::int64_t low, std::int64_t high, std::int64_t& out) {
            if (!has_value) return false;
            const auto v = parse_integer(args[++i]);
            if (!v || *v < low || *v > high) {
                ctx.err << "braidor-cli scan: " << w << " wants a number from " << low << " to " << high << ", not \""
                        << args[i] << "\"\n";
                return false;
            }
            out = *v;
            return true;
        };
        std::int64_t v = 0;
        if (w == "--ip" && has_value) {
            // The address is stored in the form normal_ipv4 gives back, not as typed.
            const auto ip = normal_ipv4(args[++i]);
            if (!ip) {
                ctx.err << "braidor-cli scan: not an IPv4 address: \"" << args[i] << "\"\n";
                return false;
            }
            s.IP_Address = *ip;
            have_ip = true;
        } else if (w == "--port") {
            if (!number(1, 65535, v)) return false;
            s.port = static_cast<std::uint16_t>(v);
        } else if (w == "--primary") {
            primary = true;
        } else if (w == "--secondary") {
            secondary = true;
        } else if (w == "--from") {
            // Both bounds set range, so --secondary together with either --from or --to is refused
            // after the loop.
            if (!number(0, kLastPrimaryAddress, v)) return false;
            s.first_address = static_cast<int>(v);
            range = true;
        } else if (w == "--to") {
            if (!number(0, kLastPrimaryAddress, v)) return false;
            s.last_address = static_cast<int>(v);
            range = true;
        } else if (w == "--baud") {
            if (!number(300, 38400, v)) return false;
            s.Baudrate = static_cast<int>(v);
        } else if (w == "--parity" && has_value) {
            const std::string p = args[++i];
            if (p == "none") s.parity = Parity::none;
            else if (p == "even") s.parity = Parity::even;
            else if (p == "odd") s.parity = Parity::odd;
            else return o.usage = true, false;
        } else if (w == "--cut-after") {
            if (!number(0, 255, v)) return false;
            s.Cut_After = static_cast<int>(v);
        } else if (w == "--reset") {
            s.App_Reset = true;
        } else if (w == "--reset-byte") {
            if (!number(0, 255, v)) return false;
            // A reset byte turns the reset on by itself, so --reset need not be given with it.
            s.App_Reset = true;
            s.App_Reset_Byte = static_cast<int>(v);
        } else if (w == "--snd-nke") {
            s.SND_NKE = true;
        } else if (w == "--fix-c" && has_value) {
            const std::string c = args[++i];
            if (c != "5X" && c != "7X") return o.usage = true, false;
            // The first member turns the fix on; the second is 1 for 7X and 0 for 5X.
            s.c_field = {true, c == "7X" ? 1 : 0};
        } else if (w == "--remote") {
            s.stretch.remote = true;
        } else if (w == "--timeout-percent") {
            if (!number(100, 1000, v)) return false;
            s.stretch.percent = static_cast<int>(v);
        } else if (w == "--timeout-add") {
            if (!number(0, 60000, v)) return false;
            s.stretch.add_ms = static_cast<int>(v);
        } else if (w == "--pause") {
            if (!number(0, 10000, v)) return false;
            // Kept apart from the settings because it feeds ScanPacing, not the driver's
            // ScanSettings.
            o.pause_ms = v;
        } else if (w == "--bcd-to-int") {
            o.bcd_to_int = true;
        } else if (w == "--json") {
            o.json = true;
        } else if (w == "--write" && has_value) {
            o.write_name = args[++i];
        } else if (w == "--append") {
            o.mode = ScanSaveMode::append;
        } else if (w == "--replace") {
            o.mode = ScanSaveMode::replace;
        } else {
            return o.usage = true, false;
        }
    }
    // --ip is required, --primary and --secondary exclude each other, a range needs a primary
    // scan, and --append or --replace need --write; --primary itself may be left out.
    if (!have_ip || (primary && secondary) || (secondary && range) || (o.mode && o.write_name.empty()))
        return o.usage = true, false;
    // Compares whatever each bound holds, given or default, so --from alone can be refused when it
    // lies above the default last address.
    if (s.first_address > s.last_address) {
        ctx.err << "braidor-cli scan: --from " << s.first_address << " is above --to " << s.last_address << "\n";
        return false;
    }
    // Without --secondary the scan is by primary address, whether or not --primary was given.
    s.ScanType = secondary ? ScanKind::saSecondaryAddress : ScanKind::saPrimaryAddress;
    return true;
}

void print_meters(std::ostream& out, const std::vector<TSlave_MBus>& meters) {
    out << "Meters found: " << meters.size() << "\n";
    int n = 0;
    for (const TSlave_MBus& m : meters) {
        out << "Meter " << ++n << ": primary address " << m.Primary_Addresss << ", secondary address "
            << m.Secondary_Addresss << ", manufacturer " << m.descManufacture << " (" << m.Manufacture
            << "), version " << m.Version << ", medium " << m.descmedium << ", status " << m.Status << "\n";
        int position = 0;
        for (const TVariable_MBus& r : m.List_Var)
            out << "  " << ++position << ". " << r.Desc_Type_Data << " (U" << r.device << "S" << r.storage_number
                << "T" << r.tarif << ") = " << r.ValueStr << " [" << r.FunctionFieldStr << "]\n";
    }
}

int run_scan(CliContext& ctx) {
    ScanOptions o;
    // Wrong words end with the usage line and kExitUsage; wrong values were already reported, so
    // only kExitRefused is returned.
    if (!read_options(ctx, o)) return o.usage ? usage_error(ctx, kName) : kExitRefused;
    app::Session session = start_session(ctx);
    std::filesystem::path network_file;
    // The configuration is opened and the existing file checked before the scan, so a bad name or
    // a missing --append or --replace is refused before the line is touched.
    if (!o.write_name.empty()) {
        if (!open_configuration(ctx, session, o.write_name)) return kExitRefused;
        network_file = session.configuration_path() / kNetworkFileName;
        std::error_code error;
        // exists with an error_code yields false when the check itself fails, so an unreadable
        // path is treated as no file.
        if (!o.mode && std::filesystem::exists(network_file, error)) {
            ctx.err << session.texts()[1237] << "\nbraidor-cli scan: add --append to add to " << network_file.string()
                    << " or --replace to replace it.\n";
            return kExitRefused;
        }
    }

    ScanPacing pacing;
    if (o.pause_ms) pacing.pause_primary_ms = pacing.pause_secondary_ms = *o.pause_ms;
    ScanDriver driver(pacing);
    driver.resume();
    const app::UiTextTable& texts = session.texts();
    // Progress goes to the error stream so that the out stream carries only the result, which
    // keeps --json output parseable; reports for which device_list_line gives nothing print no
    // line.
    std::ostream& progress_out = ctx.err;
    const Status started = driver.start(o.settings, [&](const ScanReport& r) {
        if (auto line = device_list_line(texts, r)) progress_out << *line << "\n" << std::flush;
    });
    if (!started) {
        ctx.err << "braidor-cli scan: " << started.message() << "\n";
        return kExitRefused;
    }
    // The flag is cleared before the handler goes in, and the previous handler is put back after
    // the loop, so a Ctrl-C outside the scan behaves as it did before the command.
    g_interrupted = false;
    auto previous = std::signal(SIGINT, on_interrupt);
    bool aborted = false;
    // Polls every 100 ms; the first Ctrl-C calls abort once, and the loop keeps waiting until the
    // driver is idle.
    while (!driver.wait_until_idle(std::chrono::milliseconds(100))) {
        if (g_interrupted && !aborted) {
            aborted = true;
            driver.abort();  // the converter still leaves analyzer mode
        }
    }
    std::signal(SIGINT, previous);
    // A driver result of 2 prints the text-table message and ends with no meter output.
    if (driver.result() == 2) {
        ctx.err << texts[1229] << "\n";
        return kExitRefused;
    }
    // Meters are printed even after an interrupt or a cut-short search, so what was read is shown
    // before the refusal below.
    const std::vector<TSlave_MBus> meters = driver.slaves();
    if (o.json) {
        nlohmann::json all = nlohmann::json::array();
        for (const TSlave_MBus& m : meters) all.push_back(meter_json(m));
        ctx.out << dump_json(all) << "\n";
    } else {
        print_meters(ctx.out, meters);
    }
    // An interrupted scan never reaches the write below.
    if (aborted) {
        ctx.err << "braidor-cli scan: interrupted; the meters above were read before the scan ended.\n";
        return kExitRefused;
    }
    // A search ended by its bound is no complete scan: said, and nothing is written.
    if (const std::string why = driver.cut_short(); !why.empty()) {
        ctx.err << "braidor-cli scan: " << why << ".\n";
        return kExitRefused;
    }
    if (!network_file.empty()) {
        // An empty result is refused rather than saved, so replace cannot leave an empty network
        // file.
        if (meters.empty()) {
            ctx.err << "braidor-cli scan: no meter found; " << network_file.string() << " was not written.\n";
            return kExitRefused;
        }
        // Taken when the scan is over: a scan may last long, the write does not.
        const std::optional<app::ConfigurationLock> lock = lock_configuration(ctx, session);
        if (!lock) return kExitRefused;
        // The save records how the scan was made (its kind, SND_NKE, reset and cut-after) together
        // with the --bcd-to-int choice.
        ScanResultOptions options{o.settings.ScanType, o.settings.SND_NKE, o.settings.App_Reset, o.settings.Cut_After,
                                  o.bcd_to_int};
        const Status saved = save_scan_result(network_file, session.product_code(), meters, {}, options,
                                              o.mode.value_or(ScanSaveMode::replace));
        if (!saved) {
            ctx.err << "braidor-cli scan: " << saved.message() << "\n";
            return kExitRefused;
        }
        ctx.err << "Written: " << network_file.string() << "\n";
        // The model is recorded first; the save entry is logged against the configuration folder
        // only when that succeeds.
        if (!record_model(ctx, session)) return kExitRefused;
        record_save(ctx, network_file.parent_path(), "scan --write");
    }
    return kExitOk;
}

// A namespace-scope object, so its constructor adds the command to the table before main runs.
const CommandRegistration registration(
    {kName,
     "--ip A.B.C.D [--port N] [--primary [--from A] [--to B] | --secondary] [--baud N] "
     "[--parity none|even|odd] [--cut-after N] [--reset] [--reset-byte B] [--snd-nke] [--fix-c 5X|7X] "
     "[--remote] [--timeout-percent P] [--timeout-add MS] [--pause MS] [--bcd-to-int] [--json] "
     "[--write NAME [--append|--replace]]",
     "scan the M-Bus line behind a converter in analyzer mode, print the meters and their records, "
     "and with --write put them into the M-Bus network of configuration NAME",
     run_scan});

}  // namespace
}  // namespace braidor::cli
