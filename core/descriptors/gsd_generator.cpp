/*
 * Turns a product code and a project's files into a GSD file: read_gsd_values loads the parameter
 * document and reads the input and output byte counts through the variant's keys, generate_gsd
 * passes them with the variant's row to the shared template, and write_gsd stores the text through
 * an atomic write. Each stage returns the failure of the stage before it unchanged, so nothing is
 * rendered or written once a lookup, a load or a range check fails.
 */
#include "descriptors/gsd_generator.h"

#include <system_error>

#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "params/parameter_document.h"

namespace braidor::descriptors {
namespace {

constexpr int kNoParameterFile = 336;

Result<std::int64_t> byte_count(const params::ParameterDocument& document, const GsdByteCount& count,
                                const app::UiTextTable& texts) {
    const auto text = document.text(count.key);
    // An absent key, or a trimmed text that does not parse, counts as 0, so a missing count gives
    // no modules of that direction rather than a failure.
    const std::int64_t value = text ? parse_decimal(trim_view(*text)).value_or(0) : 0;
    // Only negatives and counts above 244 fail; the failure carries the variant's UI text number,
    // so the message is the Set Communication window's own.
    if (value < 0 || value > kGsdMaxBytes) return Failure{count.range_text, texts[count.range_text]};
    return value;
}

}  // namespace

bool has_gsd(int product_code) {
    return gsd_variant(product_code) != nullptr &&
           app::variant_for(product_code).shows_step(app::Step::ProfibusGsd);
}

Result<GsdValues> read_gsd_values(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts) {
    const GsdVariant* variant = gsd_variant(product_code);
    if (variant == nullptr || !has_gsd(product_code))
        return Failure{-1, "Product code " + std::to_string(product_code) + " has no PROFIBUS GSD file"};
    params::ParameterDocument document;
    const XmlLoad loaded = document.load(files.parameter_file());
    if (loaded.state == XmlLoadState::missing) return Failure{kNoParameterFile, texts[kNoParameterFile]};
    if (loaded.state == XmlLoadState::malformed) return Failure{-1, loaded.message};
    const auto input = byte_count(document, variant->input, texts);
    // Input is checked first, so when both counts are out of range only the input's text is
    // reported.
    if (!input) return input.failure();
    const auto output = byte_count(document, variant->output, texts);
    if (!output) return output.failure();
    return GsdValues{*input, *output};
}

Result<std::string> generate_gsd(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts) {
    const auto values = read_gsd_values(product_code, files, texts);
    if (!values) return values.failure();
    // The dereference relies on read_gsd_values having already refused a code without a row.
    return gsd_document(*gsd_variant(product_code), *values);
}

std::filesystem::path gsd_target(const std::filesystem::path& chosen_file) {
    const std::string name = chosen_file.filename().string();
    // The suffix test ignores case: "Slave.GSD" is kept as it is, "slave" becomes "slave.gsd", and
    // "x.gsd.txt" becomes "x.gsd.txt.gsd".
    if (name.size() >= 4 && iequals_ascii(std::string_view(name).substr(name.size() - 4), ".gsd")) return chosen_file;
    std::filesystem::path target = chosen_file;
    target += ".gsd";
    return target;
}

Status write_gsd(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts,
                 const std::filesystem::path& target) {
    const auto document = generate_gsd(product_code, files, texts);
    if (!document) return document.failure();
    return write_file_atomically(target, *document);
}

}  // namespace braidor::descriptors
