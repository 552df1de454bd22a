// decode: one M-Bus answer telegram, written as hexadecimal text, decoded
// into its meter and data records, as text or as one JSON document.

#include <cctype>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "command.h"
#include "mbus_json.h"
#include "common/atomic_file.h"
#include "mbus/decoder.h"
#include "mbus/frame.h"
#include "mbus/names.h"
#include "mbus/values.h"

namespace braidor::cli {
namespace {

using mbus::TSlave_MBus;
using mbus::TVariable_MBus;

constexpr const char* kName = "decode";

// Record texts end each DIFE and VIFE with a blank; the text view drops the
// last one.
std::string_view without_trailing_blank(std::string_view text) {
    // Drops at most one blank, so "0C 1F " becomes "0C 1F" and "0C  " keeps one blank; an empty
    // text is returned unchanged.
    if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Writes the meter header and then one line per data record, followed by the manufacturer data
// when present and whether more telegrams follow.
void print_text(std::ostream& out, const TSlave_MBus& meter, const mbus::TelegramDecoded& decoded) {
    out << "Meter\n"
        << "  Primary address:   " << meter.Primary_Addresss << "\n"
        << "  Secondary address: " << meter.Secondary_Addresss << "\n"
        << "  Manufacturer:      " << meter.descManufacture << "\n"
        << "  Version:           " << meter.Version << "\n"
        << "  Medium:            " << meter.descmedium << "\n"
        << "  Status:            " << meter.Status << "\n"
        << "Records: " << meter.List_Var.size() << "\n";
    // Records are numbered from 1 because the counter is pre-incremented before each line is
    // written.
    int position = 0;
    for (const TVariable_MBus& r : meter.List_Var) {
        // The DIF, storage, tariff and unit fields are written as the record holds them, while the
        // VIF goes through dollar_hex. The plain-text unit label is written only when VIF_ASCII
        // has text, and the value that follows it is empty in that case anyway.
        out << "  " << ++position << ". DIF " << r.DIF << " | DIFE " << without_trailing_blank(r.DIFE)
            << " | VIF " << mbus::dollar_hex(r.VIF) << " | VIFE " << without_trailing_blank(r.VIFE)
            << " | Storage " << r.storage_number << " | Tariff " << r.tarif << " | Unit " << r.device << " | "
            << r.FunctionFieldStr << " | " << r.Desc_Type_Data
            << (r.VIF_ASCII.empty() ? "" : " | Plain-text unit ") << r.VIF_ASCII << " | Value " << r.ValueStr
            << " | Type of Data " << r.type_data << " | VIFE index " << r.Type_Data_Vife << "\n";
    }
    // The section appears only when the decoder flags manufacturer data; a flagged telegram with
    // no bytes after the flag prints "(none)".
    if (decoded.manufacturer_data)
        out << "Manufacturer data: "
            << (decoded.manufacturer_bytes.empty() ? "(none)" : mbus::hex_text(decoded.manufacturer_bytes)) << "\n";
    // last_telegram set means this telegram ends the answer, so the yes/no shown is its negation.
    out << "More telegrams follow: " << (decoded.last_telegram ? "no" : "yes") << "\n";
}

// Builds the JSON from meter_json and adds the same more-follows flag as the text view, negated in
// the same way.
nlohmann::json to_json(const TSlave_MBus& meter, const mbus::TelegramDecoded& decoded) {
    nlohmann::json json = meter_json(meter);
    json["more_follows"] = !decoded.last_telegram;
    return json;
}

// Standard input is read up to the text of the largest telegram: digits for
// more bytes than a long frame holds, or more characters than any layout of
// one telegram needs, stop the reading (an endless input ends too).
constexpr std::size_t kLargestTelegramText = 64 * 1024;

// Reads in 4096-byte chunks. The loop condition also accepts a short final read, where read()
// fails but gcount() is above zero, so the tail is kept. Hex digits are counted over all chunks,
// at two per byte. The limits are tested only after each whole chunk is appended, so reading stops
// at a chunk boundary.
Result<std::string> read_standard_input(std::istream& in) {
    std::string text;
    std::size_t digits = 0;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const std::string_view read(chunk, static_cast<std::size_t>(in.gcount()));
        for (char c : read) digits += std::isxdigit(static_cast<unsigned char>(c)) ? 1 : 0;
        text.append(read);
        // One hex digit beyond twice the longest long frame, or a text longer than 64 KiB
        // including separators, ends the reading with a failure instead of decoding part of the
        // input.
        if (digits > 2 * mbus::kLargestLongFrame || text.size() > kLargestTelegramText)
            return Failure{-1, "standard input holds more than one telegram (at most " +
                                   std::to_string(mbus::kLargestLongFrame) + " bytes); reading stopped there"};
        // Stops at end of input so that no further read is tried after the last partial chunk.
        if (in.eof()) break;
    }
    // The text still holds separators and any non-hex characters; parse_hex_bytes turns it into
    // bytes.
    return text;
}

Result<std::string> read_input(CliContext& ctx, const std::string& source) {
    // "-" selects standard input, and it is also the default when no source word was given.
    if (source == "-") return read_standard_input(ctx.in);
    Result<std::string> bytes = read_whole_file(source);
    // The file's own failure text is wrapped with the quoted path, so the user sees which file
    // could not be read.
    if (!bytes) return Failure{-1, "cannot read \"" + source + "\" (" + bytes.failure().message + ")"};
    return bytes;
}

// Parses the arguments, reads the text, parses the hex bytes and decodes the telegram. Each stage
// that fails prints its message behind the command prefix and returns the refused status before
// the next stage runs.
int run_decode(CliContext& ctx) {
    std::string source = "-";
    bool json = false;
    bool have_source = false;
    for (const std::string& arg : ctx.args) {
        if (arg == "--json") {
            json = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error(ctx, kName);
        } else if (have_source) {
            return usage_error(ctx, kName);
        } else {
            source = arg;
            have_source = true;
        }
    }

    const Result<std::string> text = read_input(ctx, source);
    if (!text) {
        ctx.err << "braidor-cli decode: " << text.failure().message << "\n";
        return kExitRefused;
    }
    const auto bytes = mbus::parse_hex_bytes(*text);
    if (!bytes) {
        ctx.err << "braidor-cli decode: " << bytes.failure().message << "\n";
        return kExitRefused;
    }
    // The meter starts out empty and is filled by decode_telegram. After a successful decode it is
    // read without a check.
    std::optional<TSlave_MBus> meter;
    const auto decoded = mbus::decode_telegram(*bytes, meter);
    if (!decoded) {
        ctx.err << "braidor-cli decode: " << decoded.failure().message << "\n";
        return kExitRefused;
    }
    // An incomplete telegram is still printed and still exits OK; the decoder's note goes to
    // stderr only.
    if (!decoded->incomplete.empty()) ctx.err << "braidor-cli decode: warning: " << decoded->incomplete << "\n";

    if (json)
        ctx.out << dump_json(to_json(*meter, *decoded)) << "\n";
    else
        print_text(ctx.out, *meter, *decoded);
    return kExitOk;
}

// Registers the command at static initialisation; the usage text shows that the source is
// optional.
const CommandRegistration registration({kName, "[FILE|-] [--json]",
                                        "decode one M-Bus answer telegram written as hexadecimal text "
                                        "(from FILE, or standard input for - or none)",
                                        run_decode});

}  // namespace
}  // namespace braidor::cli
