#include "descriptors/frame_table_bytes.h"

#include <algorithm>
#include <string>

#include <pugixml.hpp>

#include "common/text.h"
#include "common/xml_file.h"

namespace braidor::descriptors {
namespace {

constexpr std::int64_t kBound = std::int64_t{1} << 32;

bool ticked(pugi::xml_node row, const char* attribute) {
    return to_upper_ascii(trim_view(row.attribute(attribute).as_string())) == "Y";
}

// A row that carries a single frame (no transport protocol, no fast packet).
bool single_frame(FrameTable table, pugi::xml_node row) {
    switch (table) {
    case FrameTable::j1939_receive: return !ticked(row, "TP");
    case FrameTable::nmea_receive: return !ticked(row, "TP") && !ticked(row, "FP");
    case FrameTable::j1939_send: return true;
    case FrameTable::nmea_send: return false;
    }
    return false;
}

}  // namespace

Result<std::int64_t> frame_table_bytes(FrameTable table, const std::filesystem::path& file) {
    pugi::xml_document doc;
    const XmlLoad loaded = load_xml_file(file, doc);
    if (loaded.state == XmlLoadState::missing) return std::int64_t{0};
    if (loaded.state == XmlLoadState::malformed) return Failure{-1, loaded.message};
    std::int64_t sum = 0;
    int number = 0;
    for (pugi::xml_node row : document_root(doc).children()) {
        if (row.type() != pugi::node_element) continue;
        ++number;
        const pugi::xml_attribute count = row.attribute("TP_NByte");
        const auto bytes = parse_decimal(trim_view(count.as_string()));
        if (bytes) {
            // Bounded so that no file can overflow the sum; the writer refuses
            // lengths beyond what the device takes anyway.
            sum += std::clamp<std::int64_t>(*bytes, -kBound, kBound);
        } else if (single_frame(table, row)) {
            sum += 8;
        } else {
            return Failure{-1, file.filename().string() + ", row " + std::to_string(number) +
                                   ": the number of bytes \"" + count.as_string() +
                                   "\" is not a whole number"};
        }
    }
    return sum;
}

}  // namespace braidor::descriptors
