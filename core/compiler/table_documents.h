#pragma once
// The table files a compile reads, loaded once before any section is built:
// a file that is not well-formed XML stops the compile before anything is
// written; a missing file leaves its table at its reset contents.

#include <filesystem>
#include <map>
#include <memory>

#include <pugixml.hpp>

#include "app/project_files.h"
#include "common/result.h"

namespace braidor::compiler {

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

private:
    std::map<app::ProjectFile, std::shared_ptr<pugi::xml_document>> documents_;
};

}  // namespace braidor::compiler
