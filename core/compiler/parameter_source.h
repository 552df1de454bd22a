#pragma once
// The keys of a project's parameter file as the compiler's readers see them:
// texts, decimal numbers with their defaults, and the "exactly 1" / "exactly
// 0" tests of option and serial-line keys.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "params/parameter_document.h"

namespace braidor::compiler {

class ParameterSource {
public:
    // A source without a parameter file: every reader keeps its reset values.
    ParameterSource();
    // Loads the file; a missing file gives a source without one, a file that
    // is not well-formed XML gives the parser's message.
    static Result<ParameterSource> load(const std::filesystem::path& file);

    bool exists() const { return document_->loaded(); }
    // The open document, for readers that go through the parameter model.
    const params::ParameterDocument& document() const { return *document_; }
    std::optional<std::string> text(const char* key) const;
    std::string text_or(const char* key, const std::string& fallback) const;
    // A whole decimal number (blanks around it allowed), or nothing.
    std::optional<std::int64_t> number(const char* key) const;
    std::int64_t number_or(const char* key, std::int64_t fallback) const;
    bool is_one(const char* key) const;   // the text is exactly "1"
    bool is_zero(const char* key) const;  // the text is exactly "0"

private:
    std::shared_ptr<params::ParameterDocument> document_;
};

}  // namespace braidor::compiler
