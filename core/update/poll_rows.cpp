#include "update/poll_rows.h"

#include <pugixml.hpp>

#include "common/xml_file.h"
#include "update/poll_state.h"

namespace braidor::update {
namespace {

// One table section: its element and the UI texts of the direction word and
// of the columns Slave ID, Type, Address, NPoint, Mnemonic.
struct SectionTexts {
    const char* element;
    int direction;
    int columns[5];
};
constexpr SectionTexts kSections[] = {
    {"Modbus_Read", 849, {256, 257, 258, 259, 264}},
    {"Modbus_Write", 850, {266, 267, 268, 269, 275}},
};
constexpr const char* kColumnAttributes[5] = {"Slave_ID", "Type", "Address", "NPoint", "Mnemonic"};

}  // namespace

std::string converter_address_from_parameters(const std::filesystem::path& parameter_file) {
    static constexpr const char* kKeys[4] = {"PROFINET_IP1", "PROFINET_IP2", "PROFINET_IP3", "PROFINET_IP4"};
    static constexpr const char* kDefaults[4] = {"192", "168", "0", "5"};
    pugi::xml_document doc;
    load_xml_file(parameter_file, doc);
    const pugi::xml_node root = document_root(doc);
    std::string address;
    for (int i = 0; i < 4; ++i) {
        const pugi::xml_node key = root.child(kKeys[i]);
        if (i > 0) address += ".";
        address += key ? key.text().as_string() : kDefaults[i];
    }
    return address;
}

std::vector<std::string> poll_row_descriptions(const std::filesystem::path& table_file,
                                               const app::UiTextTable& texts) {
    std::vector<std::string> descriptions;
    pugi::xml_document doc;
    if (load_xml_file(table_file, doc).state != XmlLoadState::ok) return descriptions;
    const pugi::xml_node root = document_root(doc);
    for (const SectionTexts& section : kSections) {
        for (const pugi::xml_node row : root.child(section.element).children("row")) {
            if (descriptions.size() >= static_cast<std::size_t>(kPollRows)) return descriptions;
            std::string text = texts[section.direction] + "; ";
            for (int c = 0; c < 5; ++c)
                text += texts[section.columns[c]] + " = " + row.attribute(kColumnAttributes[c]).as_string() + "; ";
            descriptions.push_back(std::move(text));
        }
    }
    return descriptions;
}

std::vector<int> poll_row_slave_ids(const std::filesystem::path& table_file) {
    std::vector<int> slaves;
    pugi::xml_document doc;
    if (load_xml_file(table_file, doc).state != XmlLoadState::ok) return slaves;
    const pugi::xml_node root = document_root(doc);
    for (const SectionTexts& section : kSections)
        for (const pugi::xml_node row : root.child(section.element).children("row"))
            if (slaves.size() < static_cast<std::size_t>(kPollRows)) slaves.push_back(row.attribute("Slave_ID").as_int(0));
    return slaves;
}

}  // namespace braidor::update
