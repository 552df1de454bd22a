/*
 * Loads a parameter file into a pugixml document and keeps the document element as the root; after
 * any load that is not ok, the root is a null node, so loaded is false and text finds no key.
 */
#include "params/parameter_document.h"

#include "common/text.h"

namespace braidor::params {

bool is_variable_snmp_map(std::string_view map_text) {
    return to_upper_ascii(trim_view(map_text)) == "VARIABLE";
}

XmlLoad ParameterDocument::load(const std::filesystem::path& file) {
    const XmlLoad result = load_xml_file(file, doc_);
    root_ = result.state == XmlLoadState::ok ? document_root(doc_) : pugi::xml_node{};
    return result;
}

XmlLoad ParameterDocument::load_text(std::string_view text) {
    const XmlLoad result = load_xml_text(text, "ParGen.xml", doc_);
    root_ = result.state == XmlLoadState::ok ? document_root(doc_) : pugi::xml_node{};
    return result;
}

std::optional<std::string> ParameterDocument::text(const char* key) const {
    const pugi::xml_node node = root_.child(key);
    if (!node) return std::nullopt;
    // An element that is present but empty yields an empty string, not nothing, so an empty value
    // and an absent key stay distinct.
    return std::string(node.text().as_string());
}

}  // namespace braidor::params
