/*
 * Reads ParGen.xml into a variant's values and writes them back. Reading starts from the values
 * used for absent keys and skips fixed fields. Plain keys are read first, then the fields stored
 * across several elements (version flags and DMX channels), because the latter depend on DMX_TYPE.
 * Writing emits each field's elements in variant order, using texts from written_texts, and ends
 * with an SW_VERSION comment. save_parameters writes the text atomically.
 */
#include "params/parameter_file.h"

#include <sstream>

#include <pugixml.hpp>

#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"

namespace braidor::params {
namespace {

constexpr std::string_view kDmxType = "DMX_TYPE";
// The DMX_TYPE item position named kDmxIn selects which of the two DMX elements holds the channel
// count.
constexpr int kDmxIn = 0;

// The position that index text selects, or -1 (the field keeps its default).
int index_position(const KeyDescriptor& field, const std::string& text) {
    const int count = static_cast<int>(field.items.size());
    // With exact_index, the text must read exactly as std::to_string writes the position, so "01"
    // or " 1" selects nothing.
    if (field.exact_index) {
        for (int i = 0; i < count; ++i)
            if (text == std::to_string(i)) return i;
        return -1;
    }
    const auto value = parse_integer(text);
    return value && *value >= 0 && *value < count ? static_cast<int>(*value) : -1;
}

// The position of the item whose text matches, compared trimmed and in
// upper case; -1 when none does.
int choice_position(const KeyDescriptor& field, const std::string& text) {
    // For example, " tcp " matches an item "TCP".
    const std::string wanted = to_upper_ascii(trim_view(text));
    for (std::size_t i = 0; i < field.items.size(); ++i)
        if (to_upper_ascii(field.items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

void read_key(const KeyDescriptor& field, const ParameterDocument& document, ParameterSet& values) {
    const std::optional<std::string> stored = document.text(std::string(field.key).c_str());
    // An absent key leaves the value the set started with.
    if (!stored) return;
    switch (field.kind) {
    case KeyKind::number:
    case KeyKind::text:
        values.set_text(field.key, *stored);
        break;
    case KeyKind::flag:
        // Anything other than exactly "1", including " 1" or "true", reads as clear.
        values.set_flag(field.key, *stored == "1");
        break;
    case KeyKind::index:
        values.set_item(field.key, index_position(field, *stored));
        break;
    case KeyKind::choice:
        values.set_item(field.key, choice_position(field, *stored));
        break;
    }
}

void read_spread_field(const KeyDescriptor& field, const ParameterDocument& document,
                       ParameterSet& values) {
    const std::vector<std::string> names = element_names_of(field);
    if (field.storage == Storage::version_flags) {
        // Each element that reads "1" selects its position; if several are set, the last one wins.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (document.text(names[i].c_str()) == "1") values.set_item(field.key, static_cast<int>(i));
    } else if (field.storage == Storage::dmx_channels) {
        // DMX_TYPE has already been read in the first pass. Under kDmxIn, the channel count comes
        // from the second element, otherwise from the first.
        const std::string& source = values.item(kDmxType) == kDmxIn ? names[1] : names[0];
        if (auto stored = document.text(source.c_str())) values.set_text(field.key, std::move(*stored));
    }
}

// The element texts that one field writes, in order.
std::vector<std::string> written_texts(const KeyDescriptor& field, const ParameterSet& values) {
    switch (field.storage) {
    case Storage::version_flags: {
        std::vector<std::string> flags(3, "0");
        const int selected = values.item(field.key);
        // There are three flags, and only the selected position reads "1": a selection of 1 gives
        // "0", "1", "0". With no valid selection, all three read "0".
        if (selected >= 0 && selected < 3) flags[static_cast<std::size_t>(selected)] = "1";
        return flags;
    }
    case Storage::dmx_channels: {
        const std::string& channels = values.text(field.key);
        // The element that does not carry the channel count is written as "1", in the order the
        // reader expects for the current DMX_TYPE.
        if (values.item(kDmxType) == kDmxIn) return {"1", channels};
        return {channels, "1"};
    }
    case Storage::key:
        break;
    }
    return {values.stored_text(field.key)};
}

}  // namespace

ParameterSet read_parameters(const VariantParameters& variant, const ParameterDocument& document) {
    ParameterSet values(variant, Start::absent_keys);
    // A document that did not load leaves every field at its absent-key value.
    if (!document.loaded()) return values;
    // Fields of their own storage may depend on plain keys (the DMX channel
    // count on DMX_TYPE), so the plain keys come first.
    for (const KeyDescriptor& field : variant.fields())
        if (field.storage == Storage::key && !field.fixed) read_key(field, document, values);
    for (const KeyDescriptor& field : variant.fields())
        if (field.storage != Storage::key && !field.fixed) read_spread_field(field, document, values);
    return values;
}

LoadedParameters load_parameters(const VariantParameters& variant, const std::filesystem::path& file) {
    ParameterDocument document;
    const XmlLoad load = document.load(file);
    switch (load.state) {
    case XmlLoadState::missing:
        // A missing file is a new project with new-project defaults. A malformed one keeps the
        // absent-key values and carries the parser's message.
        return {ParameterSet(variant, Start::new_project), FileState::absent, {}};
    case XmlLoadState::malformed:
        return {ParameterSet(variant, Start::absent_keys), FileState::unreadable, load.message};
    case XmlLoadState::ok:
        break;
    }
    return {read_parameters(variant, document), FileState::read, {}};
}

std::string parameter_file_text(const ParameterSet& values) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kParameterRoot);
    for (const KeyDescriptor& field : values.variant().fields()) {
        const std::vector<std::string> names = element_names_of(field);
        const std::vector<std::string> texts = written_texts(field, values);
        // The names and texts are indexed together, so written_texts must return one text per
        // element name.
        for (std::size_t i = 0; i < names.size(); ++i)
            root.append_child(names[i].c_str()).text().set(texts[i].c_str());
    }
    const std::string version(app::variant_for(values.product_code()).version);
    // The version comment is appended to the document after the root element, not inside it.
    doc.append_child(pugi::node_comment).set_value(("SW_VERSION = " + version).c_str());
    std::ostringstream out;
    // The file is written without indentation and without an XML declaration.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Status save_parameters(const ParameterSet& values, const std::filesystem::path& file) {
    return write_file_atomically(file, parameter_file_text(values));
}

}  // namespace braidor::params
