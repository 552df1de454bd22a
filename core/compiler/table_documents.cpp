/*
 * Caches the table files of one compile: load parses each file, root and document look it up, and
 * table reads a file through a descriptor once per file and descriptor address.
 */
#include "compiler/table_documents.h"

#include "common/xml_file.h"

namespace braidor::compiler {

Status TableDocuments::load(app::ProjectFile file, const std::filesystem::path& path) {
    auto document = std::make_shared<pugi::xml_document>();
    const XmlLoad loaded = load_xml_file(path, *document);
    // Only a malformed file is an error; a file in any other non-ok state leaves no entry, so
    // later lookups treat it as absent.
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

const LoadedTable& TableDocuments::table(app::ProjectFile file, const tables::TableDescriptor& descriptor,
                                         const tables::TableContext& context) {
    // Keyed by the descriptor's address; context is used only on the first call for that key.
    std::unique_ptr<LoadedTable>& table = tables_[{file, &descriptor}];
    if (!table) {
        table = std::make_unique<LoadedTable>(descriptor, context);
        // Without a document, load keeps its default value.
        if (const pugi::xml_document* loaded = document(file))
            table->load = tables::load_table_view(table->view, *loaded, std::string(app::project_file_info(file).name));
    }
    return *table;
}

const tables::TableDescriptor& TableDocuments::with_defaults(const tables::TableDescriptor& descriptor,
                                                             std::span<const tables::AttributeDefault> defaults) {
    // Keyed by addresses: the same defaults array returns the same copy, while equal defaults at
    // another address make a new one.
    std::unique_ptr<tables::DescriptorWithDefaults>& copy = with_defaults_[{&descriptor, defaults.data()}];
    if (!copy) copy = std::make_unique<tables::DescriptorWithDefaults>(descriptor, defaults);
    // The copy lives on the heap behind unique_ptr, so the returned reference stays valid as the
    // map grows.
    return copy->descriptor();
}

}  // namespace braidor::compiler
