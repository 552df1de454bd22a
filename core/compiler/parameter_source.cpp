/*
 * Wraps a shared parameter document and answers the readers' key lookups: every lookup gives
 * nothing when no document is loaded, numbers are parsed from trimmed text, and the flag tests
 * compare the raw text. Copies of a source share one document.
 */
#include "compiler/parameter_source.h"

#include "common/text.h"

namespace braidor::compiler {

ParameterSource::ParameterSource() : document_(std::make_shared<params::ParameterDocument>()) {}

Result<ParameterSource> ParameterSource::load(const std::filesystem::path& file) {
    ParameterSource source;
    const XmlLoad loaded = source.document_->load(file);
    // Only malformed XML fails; any other load state returns the source, and exists() tells
    // whether a document was loaded.
    if (loaded.state == XmlLoadState::malformed) return Failure{-1, loaded.message};
    return source;
}

std::optional<std::string> ParameterSource::text(const char* key) const {
    if (!exists()) return std::nullopt;
    return document_->text(key);
}

std::string ParameterSource::text_or(const char* key, const std::string& fallback) const {
    return text(key).value_or(fallback);
}

std::optional<std::int64_t> ParameterSource::number(const char* key) const {
    const auto value = text(key);
    if (!value) return std::nullopt;
    return parse_decimal(trim_view(*value));
}

std::int64_t ParameterSource::number_or(const char* key, std::int64_t fallback) const {
    return number(key).value_or(fallback);
}

// The untrimmed text is compared, so " 1" or "01" is not one, and a missing key is neither one nor
// zero.
bool ParameterSource::is_one(const char* key) const { return text(key) == "1"; }

bool ParameterSource::is_zero(const char* key) const { return text(key) == "0"; }

}  // namespace braidor::compiler
