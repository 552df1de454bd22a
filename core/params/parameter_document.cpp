#include "params/parameter_document.h"

namespace braidor::params {

XmlLoad ParameterDocument::load(const std::filesystem::path& file) {
    const XmlLoad result = load_xml_file(file, doc_);
    root_ = result.state == XmlLoadState::ok ? document_root(doc_) : pugi::xml_node{};
    return result;
}

std::optional<std::string> ParameterDocument::text(const char* key) const {
    const pugi::xml_node node = root_.child(key);
    if (!node) return std::nullopt;
    return std::string(node.text().as_string());
}

}  // namespace braidor::params
