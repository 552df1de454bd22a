/*
 * Turns a generated GSDML document into a list of readable problems, where an empty list means it
 * passes. gsdml_problems runs the byte-level checks on the raw text first. It then parses the text
 * with pugixml and, only if parsing succeeds, runs the ID checks and the numeric checks on the
 * root element. Every check appends to the same Problems vector instead of stopping at the first
 * fault. xmllint_messages is separate: it runs the external xmllint tool on a file when the shell
 * can find it, and returns the tool's combined output.
 */
#include "core/descriptors/gsdml_checks.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

#include <pugixml.hpp>

#include "common/encoding.h"
#include "common/text.h"

namespace braidor::test {
namespace {

using Problems = std::vector<std::string>;

// Checks the declared encoding against the bytes, then the line ends. The declaration is
// everything before the first "?>" after an optional byte-order mark; with no "?>" the whole body
// is searched. The attribute match is literal and case-sensitive, so encoding="utf-8" or single
// quotes count as no encoding declared.
void check_bytes(const std::string& bytes, Problems& problems) {
    std::string_view body = bytes;
    const bool bom = body.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) body.remove_prefix(3);
    const std::size_t end = body.find("?>");
    const std::string_view declaration = body.substr(0, end);
    if (declaration.find("encoding=\"UTF-8\"") != std::string_view::npos) {
        if (!is_valid_utf8(body)) problems.push_back("declared UTF-8 but the bytes are not UTF-8");
    } else if (declaration.find("encoding=\"iso-8859-1\"") != std::string_view::npos) {
        // Read as UTF-8 (byte-order mark) or as ISO-8859-1: only ASCII reads the same both ways.
        for (const char c : body)
            if (static_cast<unsigned char>(c) >= 0x80) {
                problems.push_back("declared iso-8859-1 with bytes that are not ASCII");
                // One report is enough however many bytes are above 0x7F.
                break;
            }
    } else {
        problems.push_back("no encoding declared");
    }
    // Scans the raw bytes, byte-order mark included, and reports only the first bad line end. For
    // "a\nb" the LF at index 1 has no CR before it, so the message names byte 1. A CR at the very
    // end with nothing after it also counts as alone.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool lf_alone = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        const bool cr_alone = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        if (lf_alone || cr_alone) {
            problems.push_back("a line does not end in CR LF at byte " + std::to_string(i));
            break;
        }
    }
    // Input shorter than two bytes, including empty input, is also reported as having no final CR
    // LF.
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") problems.push_back("the last line has no CR LF");
}

// Every element below root named `element`, keyed by its attribute `key`.
std::multiset<std::string> defined(pugi::xml_node root, const char* element, const char* key) {
    // A multiset keeps duplicates, so callers can use count() to find IDs defined twice as well as
    // IDs not defined at all.
    std::multiset<std::string> ids;
    for (pugi::xpath_node n : root.select_nodes((std::string(".//*[local-name()='") + element + "']").c_str()))
        ids.insert(n.node().attribute(key).as_string());
    return ids;
}

void check_references(pugi::xml_node scope, const char* reference, const std::multiset<std::string>& ids,
                      const std::string& where, Problems& problems) {
    // Every attribute with this name anywhere under scope must resolve to exactly one definition.
    // Zero matches and several matches are both reported, with the actual count.
    for (pugi::xpath_node n : scope.select_nodes((std::string(".//@") + reference).c_str())) {
        const std::string id = n.attribute().value();
        if (ids.count(id) != 1)
            problems.push_back(where + ": " + reference + " \"" + id + "\" is defined " +
                               std::to_string(ids.count(id)) + " times");
    }
}

void check_ids(pugi::xml_node root, Problems& problems) {
    // Text definitions come only from the external text list, while the references are searched
    // across the whole ProfileBody.
    const auto texts = defined(root.child("ProfileBody").child("ApplicationProcess").child("ExternalTextList"), "Text",
                               "TextId");
    // Iterating a multiset visits each copy, so an ID defined three times is reported three times.
    for (const std::string& id : texts)
        if (texts.count(id) != 1) problems.push_back("text \"" + id + "\" is defined more than once");
    check_references(root.child("ProfileBody"), "TextId", texts, "texts", problems);
    // the text list's own TextId attributes define, they do not refer
    const pugi::xml_node process = root.child("ProfileBody").child("ApplicationProcess");
    const auto modules = defined(process.child("ModuleList"), "ModuleItem", "ID");
    check_references(process, "ModuleItemTarget", modules, "modules", problems);
    check_references(process, "ValueItemTarget", defined(process.child("ValueList"), "ValueItem", "ID"), "values",
                     problems);
    check_references(process, "GraphicItemTarget", defined(process, "GraphicItem", "ID"), "graphics", problems);
    check_references(process, "CategoryRef", defined(process.child("CategoryList"), "CategoryItem", "ID"),
                     "categories", problems);
    // Menu and parameter targets are resolved inside each ParameterRecordDataItem on its own, so
    // an ID defined in one record does not satisfy a reference in another.
    for (pugi::xpath_node record : process.select_nodes(".//ParameterRecordDataItem")) {
        check_references(record.node(), "MenuTarget", defined(record.node(), "MenuItem", "ID"), "menus", problems);
        check_references(record.node(), "ParameterTarget", defined(record.node(), "Ref", "ID"), "parameters",
                         problems);
    }
    // Device access points, modules, values and categories must each have unique IDs. They are
    // searched across the whole ApplicationProcess, not only inside their own lists.
    for (const char* list : {"DeviceAccessPointItem", "ModuleItem", "ValueItem", "CategoryItem"}) {
        const auto ids = defined(process, list, "ID");
        for (const std::string& id : ids)
            if (ids.count(id) != 1) problems.push_back(std::string(list) + " \"" + id + "\" defined twice");
    }
}

// True only for text starting with lowercase "0x" that parse_integer accepts as a value from 0 to
// most inclusive. "0X1" or a plain decimal therefore fails even when the value is in range.
bool hex_in_range(const char* text, std::int64_t most) {
    const auto value = parse_integer(text);
    return std::string_view(text).rfind("0x", 0) == 0 && value && *value >= 0 && *value <= most;
}

void check_numbers(pugi::xml_node root, long input_length, long output_length, Problems& problems) {
    const pugi::xml_node identity = root.child("ProfileBody").child("DeviceIdentity");
    for (const char* id : {"VendorID", "DeviceID"})
        if (!hex_in_range(identity.attribute(id).as_string(), 0xFFFF))
            problems.push_back(std::string(id) + " out of range");
    // Module and submodule ident numbers are checked wherever they appear, against a 32-bit limit.
    for (pugi::xpath_node n : root.select_nodes(".//@ModuleIdentNumber | .//@SubmoduleIdentNumber"))
        if (!hex_in_range(n.attribute().value(), 0xFFFFFFFF))
            problems.push_back(std::string(n.attribute().name()) + " out of range");

    // Only the first device access point is used. With none, config is a null node and its limits
    // read as 0.
    const pugi::xml_node dap = root.select_node(".//DeviceAccessPointItem").node();
    const pugi::xml_node config = dap.child("IOConfigData");
    long inputs = 0, outputs = 0;
    // A DataItem without Length counts as -100000, so its sum cannot match a real byte count.
    // Items are summed over all modules, so a length split across two modules is totalled.
    for (pugi::xpath_node n : root.select_nodes(".//ModuleItem//Input/DataItem"))
        inputs += n.node().attribute("Length").as_int(-100000);
    for (pugi::xpath_node n : root.select_nodes(".//ModuleItem//Output/DataItem"))
        outputs += n.node().attribute("Length").as_int(-100000);
    // A negative expected length is treated as 0, so such a variant expects no data in that
    // direction.
    if (inputs != std::max(input_length, 0L) || outputs != std::max(output_length, 0L))
        problems.push_back("data lengths " + std::to_string(inputs) + "/" + std::to_string(outputs) +
                           " differ from the byte counts");
    // A missing MaxInputLength or MaxOutputLength reads as 0, so any positive total in that
    // direction is reported.
    if (inputs > config.attribute("MaxInputLength").as_int() || outputs > config.attribute("MaxOutputLength").as_int())
        problems.push_back("data lengths above the device access point's maximum");
    // MaxDataLength is optional; when present it limits the sum of both directions.
    if (config.attribute("MaxDataLength") && inputs + outputs > config.attribute("MaxDataLength").as_int())
        problems.push_back("data lengths above MaxDataLength");
    // Only a FixedInSlots attribute that is present is checked, and any value above 4 is reported.
    for (pugi::xpath_node n : root.select_nodes(".//ModuleItemRef"))
        if (n.node().attribute("FixedInSlots") &&
            n.node().attribute("FixedInSlots").as_int() > 4)
            problems.push_back("a module is fixed outside the physical slots");
}

}  // namespace

std::vector<std::string> gsdml_problems(const std::string& bytes, long input_length, long output_length) {
    Problems problems;
    // Byte checks come first and are kept even when parsing fails, so one call can report both a
    // bad line end and malformed XML.
    check_bytes(bytes, problems);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    // Without a parsed tree the later checks have nothing to walk. The parser's description and
    // byte offset are reported, and checking stops.
    if (!parsed) {
        problems.push_back(std::string("not well-formed: ") + parsed.description() + " at " +
                           std::to_string(parsed.offset));
        return problems;
    }
    const pugi::xml_node root = doc.document_element();
    // A wrong root is reported but does not stop the remaining checks.
    if (std::string_view(root.name()) != "ISO15745Profile") problems.push_back("root is not ISO15745Profile");
    check_ids(root, problems);
    check_numbers(root, input_length, output_length, problems);
    return problems;
}

std::optional<std::string> xmllint_messages(const std::filesystem::path& file) {
    // The command -v probe separates a missing tool, which returns nullopt, from a file with
    // errors, which returns text.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return std::nullopt;
    // --noout suppresses the echoed document, and 2>&1 folds the diagnostics from stderr into the
    // pipe, so the result is only the messages.
    const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
    std::string out;
    // fgets appends the output in pieces of at most 511 characters until the end of the stream.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace braidor::test
