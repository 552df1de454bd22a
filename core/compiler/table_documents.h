#pragma once
// The table files a compile reads, loaded once before any section is built:
// a file that is not well-formed XML stops the compile before anything is
// written; a missing file leaves its table at its reset contents. The rows
// of a file are read once per descriptor, however many sections read them.

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include <pugixml.hpp>

#include "app/project_files.h"
#include "common/result.h"
#include "tables/descriptor_with_defaults.h"
#include "tables/table_file.h"
#include "tables/table_view.h"

namespace braidor::compiler {

// A table file read through a table descriptor: its cells as views into the
// loaded document, and what the reading found (the row elements of each grid).
struct LoadedTable {
    LoadedTable(const tables::TableDescriptor& descriptor, tables::TableContext context)
        : view(descriptor, std::move(context)) {}
    tables::TableView view;
    tables::TableLoad load;  // no rows when the file is absent
};

class TableDocuments {
public:
    // Loads file from path; a missing file is remembered as absent.
    Status load(app::ProjectFile file, const std::filesystem::path& path);
    // The document element of a loaded file; a null node when the file is
    // absent or was not read by this compile.
    pugi::xml_node root(app::ProjectFile file) const;
    // The loaded document of a file; nullptr when the file is absent or was
    // not read by this compile.
    const pugi::xml_document* document(app::ProjectFile file) const;

    // The loaded file read through descriptor with context, read at the
    // first call for the file and descriptor; the same rows afterwards.
    const LoadedTable& table(app::ProjectFile file, const tables::TableDescriptor& descriptor,
                             const tables::TableContext& context);
    // A copy of descriptor with other load defaults, kept as long as the
    // tables read through it.
    const tables::TableDescriptor& with_defaults(const tables::TableDescriptor& descriptor,
                                                 std::span<const tables::AttributeDefault> defaults);

private:
    std::map<app::ProjectFile, std::shared_ptr<pugi::xml_document>> documents_;
    // Declared before the tables, whose views refer to them.
    std::map<std::pair<const tables::TableDescriptor*, const tables::AttributeDefault*>,
             std::unique_ptr<tables::DescriptorWithDefaults>>
        with_defaults_;
    std::map<std::pair<app::ProjectFile, const tables::TableDescriptor*>, std::unique_ptr<LoadedTable>> tables_;
};

}  // namespace braidor::compiler
