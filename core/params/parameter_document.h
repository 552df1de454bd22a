#pragma once
// Raw access to a project's parameter file ParGen.xml: root Par_Gen, one child
// element per key, the key's value as element text. Used by the parameter
// model and by the compiler's parameter readers, which apply their own
// defaults and conversions to the texts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "common/xml_file.h"

namespace braidor::params {

inline constexpr const char* kParameterRoot = "Par_Gen";

// The SNMP_MAP rule: the map is variable when the key's text, trimmed and
// upper-cased, reads "VARIABLE".
bool is_variable_snmp_map(std::string_view map_text);

class ParameterDocument {
public:
    // Loads the file: missing, malformed (with the parser's message) or ok.
    XmlLoad load(const std::filesystem::path& file);
    // The same over the file's contents already in memory.
    XmlLoad load_text(std::string_view text);

    bool loaded() const { return static_cast<bool>(root_); }
    // The text of key as stored, or nothing when the key is absent. The root is
    // the document element, whatever declaration or comments precede it.
    std::optional<std::string> text(const char* key) const;
    pugi::xml_node root() const { return root_; }

private:
    pugi::xml_document doc_;
    pugi::xml_node root_;
};

}  // namespace braidor::params
