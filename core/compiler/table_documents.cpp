#include "compiler/table_documents.h"

#include "common/xml_file.h"

namespace braidor::compiler {

Status TableDocuments::load(app::ProjectFile file, const std::filesystem::path& path) {
    auto document = std::make_shared<pugi::xml_document>();
    const XmlLoad loaded = load_xml_file(path, *document);
    if (loaded.state == XmlLoadState::malformed) return Failure{-1, loaded.message};
    if (loaded.state == XmlLoadState::ok) documents_[file] = std::move(document);
    return Status::success();
}

pugi::xml_node TableDocuments::root(app::ProjectFile file) const {
    const auto found = documents_.find(file);
    return found == documents_.end() ? pugi::xml_node{} : document_root(*found->second);
}

const pugi::xml_document* TableDocuments::document(app::ProjectFile file) const {
    const auto found = documents_.find(file);
    return found == documents_.end() ? nullptr : found->second.get();
}

}  // namespace braidor::compiler
