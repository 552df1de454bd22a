/*
 * Reads a variant's module lengths and station name from the project just before the GSDML text is
 * built. The parameter file is loaded once and wrapped in Keys, whose lookups act as absent when
 * nothing was loaded, so every key then falls back to its default. Only a malformed file is
 * refused. The variant's LengthRule picks where the lengths come from; the two table rules sum
 * frame-table bytes instead of reading keys.
 */
#include "descriptors/gsdml_values.h"

#include <optional>

#include "common/text.h"
#include "descriptors/frame_table_bytes.h"
#include "params/parameter_document.h"

namespace braidor::descriptors {
namespace {

constexpr const char* kStationKey = "PROFINET_NAME_STA";
constexpr const char* kFixedStationName = "SERIAL";

class Keys {
public:
    explicit Keys(const params::ParameterDocument& document) : document_(document) {}

    bool file_exists() const { return document_.loaded(); }
    std::optional<std::string> text(const char* key) const {
        if (!document_.loaded()) return std::nullopt;
        return document_.text(key);
    }
    std::int64_t number_or(const char* key, std::int64_t fallback) const {
        const auto value = text(key);
        if (!value) return fallback;
        // Surrounding blanks are trimmed before parsing, so " 12 " gives 12; an absent key or a
        // text parse_decimal refuses gives the fallback.
        return parse_decimal(trim_view(*value)).value_or(fallback);
    }

private:
    const params::ParameterDocument& document_;
};

std::string station_name(const GsdmlVariant& variant, const Keys& keys) {
    // An empty fallback marks a fixed name, and the parameter file is not consulted for it at all.
    if (variant.station_fallback.empty()) return kFixedStationName;
    const auto name = keys.text(kStationKey);
    // Absent or whitespace-only names take the fallback; any other name is returned untrimmed.
    if (!name || trim_view(*name).empty()) return std::string(variant.station_fallback);
    return *name;
}

// The sum of one frame table; a project without the file adds nothing.
Result<std::int64_t> table_bytes(const app::ProjectFiles& files, app::ProjectFile file, FrameTable table) {
    const auto path = files.path(file);
    // A project without this table file adds 0 bytes rather than failing.
    if (!path) return std::int64_t{0};
    return frame_table_bytes(table, *path);
}

Status table_lengths(const app::ProjectFiles& files, bool j1939, GsdmlValues& values) {
    using app::ProjectFile;
    const auto in = j1939 ? table_bytes(files, ProjectFile::J1939RecFrames, FrameTable::j1939_receive)
                          : table_bytes(files, ProjectFile::NmeaRecFrames, FrameTable::nmea_receive);
    if (!in) return in.failure();
    const auto out = j1939 ? table_bytes(files, ProjectFile::J1939SendFrames, FrameTable::j1939_send)
                           : table_bytes(files, ProjectFile::NmeaSendFrames, FrameTable::nmea_send);
    if (!out) return out.failure();
    // An empty direction is written as one byte, so a project with no send frames gets output
    // length 1.
    values.input_length = *in == 0 ? 1 : *in;
    values.output_length = *out == 0 ? 1 : *out;
    return {};
}

}  // namespace

Result<GsdmlValues> read_gsdml_values(const GsdmlVariant& variant, const app::ProjectFiles& files) {
    params::ParameterDocument document;
    const XmlLoad loaded = document.load(files.parameter_file());
    // Any other load state goes on with an unloaded document, so every key takes its default.
    if (loaded.state == XmlLoadState::malformed) return Failure{-1, loaded.message};
    const Keys keys(document);

    GsdmlValues values;
    values.station_name = station_name(variant, keys);
    switch (variant.lengths) {
    case LengthRule::keys:
        values.input_length = keys.number_or(variant.input_key, variant.default_length);
        values.output_length = keys.number_or(variant.output_key, variant.default_length);
        break;
    case LengthRule::m_bus: {
        // Without a parameter file the input is 1; with one, it is the key's value or the default,
        // and 0 then becomes 1. The output key is never read here.
        const std::int64_t in = keys.file_exists() ? keys.number_or(variant.input_key, variant.default_length) : 1;
        values.input_length = in == 0 ? 1 : in;
        values.output_length = 4;
        break;
    }
    case LengthRule::dmx: {
        // Only a trimmed DMX_TYPE of "0" selects input, and an absent key or file selects output.
        // For example, DMX_TYPE "1" gives input 1 and takes the output from the output key.
        const bool dmx_in = trim(keys.text("DMX_TYPE").value_or("")) == "0";
        values.input_length = dmx_in ? keys.number_or(variant.input_key, variant.default_length) : 1;
        values.output_length = dmx_in ? 1 : keys.number_or(variant.output_key, variant.default_length);
        break;
    }
    case LengthRule::j1939_tables:
    case LengthRule::nmea_tables: {
        const Status read = table_lengths(files, variant.lengths == LengthRule::j1939_tables, values);
        if (!read) return read.failure();
        break;
    }
    }
    return values;
}

}  // namespace braidor::descriptors
