#pragma once
// Loading and saving the program's XML documents (settings, parameter file,
// table files, job file). Every document is read whole and written whole
// through write_file_atomically.

#include <filesystem>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "common/result.h"

namespace braidor {

enum class XmlLoadState { ok, missing, malformed };

struct XmlLoad {
    XmlLoadState state = XmlLoadState::missing;
    std::string message;  // the parser's message when malformed
};

// Loads path into doc. A missing file leaves doc empty and says so; a file
// that is not well-formed XML leaves doc empty and carries the parser's
// message (with the byte offset) in the result.
XmlLoad load_xml_file(const std::filesystem::path& path, pugi::xml_document& doc);
// The same over a file's contents already in memory; name is the file name
// used in the message.
XmlLoad load_xml_text(std::string_view text, const std::string& name, pugi::xml_document& doc);

// The document element: the first element child of the document, passing
// over an XML declaration, comments and processing instructions.
pugi::xml_node document_root(const pugi::xml_document& doc);

// Serialises doc (two-blank indentation, no declaration unless the document
// holds one) and writes it whole.
Status save_xml_file(const pugi::xml_document& doc, const std::filesystem::path& path);

// The text of a child element (empty when the element is missing).
std::string child_text(pugi::xml_node parent, const char* name);

}  // namespace braidor
