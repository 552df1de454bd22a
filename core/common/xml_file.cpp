/*
 * Wraps pugixml loading and saving in the program's own outcomes. Each load empties the document
 * first and empties it again when parsing fails, so a caller never sees a half-built tree; each
 * save goes through write_file_atomically.
 */
#include "common/xml_file.h"

#include <sstream>
#include <system_error>

#include "common/atomic_file.h"

namespace braidor {

namespace {

// parse_ws_pcdata_single keeps text made only of blanks when it is an element's only child, so
// such a value reads back as it was saved.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

XmlLoad parse_outcome(const pugi::xml_parse_result& parsed, const std::string& name, pugi::xml_document& doc) {
    if (parsed) return {XmlLoadState::ok, {}};
    doc.reset();
    std::ostringstream message;
    message << name << ": " << parsed.description() << " at offset " << parsed.offset;
    return {XmlLoadState::malformed, message.str()};
}

}  // namespace

XmlLoad load_xml_file(const std::filesystem::path& path, pugi::xml_document& doc) {
    doc.reset();
    std::error_code ec;
    // The error_code form keeps an unreachable path from throwing; anything not a regular file, a
    // folder included, counts as missing.
    if (!std::filesystem::is_regular_file(path, ec)) return {XmlLoadState::missing, {}};
    // Parsed in memory a document takes many times its size: one larger than
    // kLargestInputFile is refused unread, as a malformed file with that message.
    if (std::optional<Failure> oversized = refuse_oversized(path)) return {XmlLoadState::malformed, oversized->message};
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str(), kParseOptions);
    // A file that cannot be opened or read between the check and the load is reported as missing,
    // not as malformed.
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error) {
        doc.reset();
        return {XmlLoadState::missing, {}};
    }
    return parse_outcome(parsed, path.filename().string(), doc);
}

XmlLoad load_xml_text(std::string_view text, const std::string& name, pugi::xml_document& doc) {
    doc.reset();
    return parse_outcome(doc.load_buffer(text.data(), text.size(), kParseOptions), name, doc);
}

// Gives a null node when the document holds no element.
pugi::xml_node document_root(const pugi::xml_document& doc) {
    for (pugi::xml_node node : doc.children())
        if (node.type() == pugi::node_element) return node;
    return {};
}

Status save_xml_file(const pugi::xml_document& doc, const std::filesystem::path& path) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return write_file_atomically(path, out.str());
}

std::string child_text(pugi::xml_node parent, const char* name) {
    return parent.child(name).text().as_string();
}

}  // namespace braidor
