/*
 * Builds simulated meters from telegram files. meter_from_text splits one file's text at blank
 * lines, parses and validates each chunk as a long frame, and takes the address and identification
 * from the first telegram. load_meters expands folders to their sorted *.hex files, loads each
 * file as one meter and records every failure in skipped instead of stopping.
 */
#include "meter_files.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "mbus/frame.h"

namespace braidor::mbus::sim {

Result<SimMeter> meter_from_text(std::string_view text, std::string name) {
    SimMeter meter;
    meter.name = std::move(name);
    std::size_t start = 0;
    while (start < text.size()) {
        // The separator is whichever comes first, a plain "\n\n" or a "\r\n\r\n"; with neither,
        // the rest of the text is one chunk.
        std::size_t end = text.find("\n\n", start);
        const std::size_t crlf = text.find("\r\n\r\n", start);
        if (crlf != std::string_view::npos && (end == std::string_view::npos || crlf < end)) end = crlf;
        if (end == std::string_view::npos) end = text.size();
        const std::string_view chunk = text.substr(start, end - start);
        // Always advances two characters past the separator found.
        start = end + 2;
        if (chunk.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
        auto bytes = parse_hex_bytes(chunk);
        // One bad chunk rejects the whole file, not just that telegram.
        if (!bytes) return bytes.failure();
        if (const Status ok = check_long_frame(*bytes); !ok) return ok.failure();
        meter.telegrams.push_back(std::move(*bytes));
    }
    if (meter.telegrams.empty()) return Failure{-1, "no telegram"};
    const Bytes& first = meter.telegrams.front();
    meter.primary_address = first[kOffsetAddress];
    // Identification bytes are stored least significant first, so bytes 78 56 34 12 give
    // 0x12345678.
    for (int i = 3; i >= 0; --i)
        meter.identification = meter.identification << 8 | first[kOffsetIdentification + static_cast<std::size_t>(i)];
    return meter;
}

LoadedMeters load_meters(const std::vector<std::filesystem::path>& paths, bool assign_addresses) {
    LoadedMeters loaded;
    std::vector<std::filesystem::path> files;
    for (const auto& path : paths) {
        std::error_code error;
        // The error_code overloads keep filesystem errors from throwing; a path that cannot be
        // inspected is handled as a file and then skipped when it cannot be read.
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (entry.path().extension() == ".hex") inside.push_back(entry.path());
            // Sorting gives the name order that assign_addresses numbers by; directory iteration
            // order alone is unspecified.
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.push_back(path);
        }
    }
    for (const auto& file : files) {
        const auto text = read_whole_file(file);
        if (!text) {
            loaded.skipped.push_back(file.string() + ": cannot be read");
            continue;
        }
        auto meter = meter_from_text(*text, file.filename().string());
        if (!meter) {
            loaded.skipped.push_back(file.string() + ": " + meter.failure().message);
            continue;
        }
        // Numbered by meters already loaded, so skipped files use up no address: with three files
        // of which the second fails, the meters get 1 and 2.
        if (assign_addresses) meter->primary_address = static_cast<int>(loaded.meters.size()) + 1;
        loaded.meters.push_back(std::move(*meter));
    }
    return loaded;
}

}  // namespace braidor::mbus::sim
