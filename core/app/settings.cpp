/*
 * Reads, merges and writes the XML settings file from tables of member pointers, so each stored
 * item is named once and read_settings, merge_settings and save_settings all walk the same tables.
 * Text, number and flag items each have a table; window sizes are handled apart. Reading checks
 * each item alone, keeping its default when it is absent or out of bounds.
 */
#include "app/settings.h"

#include <pugixml.hpp>

#include "common/text.h"
#include "common/xml_file.h"

namespace braidor::app {
namespace {

// One row per stored item: group element, value element, and the member.
struct TextItem {
    const char* group;
    const char* name;
    std::string Settings::*member;
};
struct FlagItem {
    const char* name;
    bool Settings::*member;
};

constexpr TextItem kTextItems[] = {
    {"lastproj", "projectname", &Settings::project_name},
    {"lastipadd", "ipaddress", &Settings::ip_address},
    {"lastlang", "language", &Settings::language},
    {"updateserver", "address", &Settings::update_server},
};
// Whole numbers within bounds; anything else keeps the default.
struct NumberItem {
    const char* group;
    const char* name;
    int Settings::*member;
    int low;
    int high;
};
constexpr NumberItem kNumberItems[] = {
    {"advancefunctions", "localport", &Settings::poll_local_port, 1, 65535},
    {"lastmodel", "productcode", &Settings::product_code, 0, 65535},
};
// The flags share one group element, unlike text and number items, which each have their own
// group.
constexpr const char* kFlagGroup = "lastinternet";
// <windowsizes><window name="TFSetAccess" width="1200" height="700"/></windowsizes>
constexpr const char* kWindowGroup = "windowsizes";
constexpr int kLargestWindowSide = 100000;
constexpr FlagItem kFlagItems[] = {
    {"enable_internet", &Settings::enable_internet},
    {"enable_update", &Settings::enable_update},
    {"enable_jump_field_tables", &Settings::enable_jump_field_tables},
    {"Double_Click_Auto_Size", &Settings::double_click_auto_size},
};

}  // namespace

Settings read_settings(const std::filesystem::path& file) {
    Settings settings;
    pugi::xml_document doc;
    if (load_xml_file(file, doc).state != XmlLoadState::ok) return settings;
    const pugi::xml_node root = document_root(doc);
    for (const TextItem& item : kTextItems) {
        const pugi::xml_node value = root.child(item.group).child(item.name);
        if (value) settings.*item.member = value.text().as_string();
    }
    // A blank or whitespace-only server address falls back to the default, so the update check is
    // never left without one.
    if (trim_view(settings.update_server).empty()) settings.update_server = std::string(kDefaultUpdateServer);
    for (const NumberItem& item : kNumberItems) {
        const auto number = parse_decimal(trim_view(root.child(item.group).child(item.name).text().as_string()));
        // E.g. a localport of 0 or 70000 fails the 1..65535 bound and keeps 5000.
        if (number && *number >= item.low && *number <= item.high) settings.*item.member = static_cast<int>(*number);
    }
    const pugi::xml_node flags = root.child(kFlagGroup);
    for (const FlagItem& item : kFlagItems)
        settings.*item.member = std::string_view(flags.child(item.name).text().as_string()) == "1";
    for (const pugi::xml_node window : root.child(kWindowGroup).children("window")) {
        const std::string name = window.attribute("name").as_string();
        const auto width = parse_decimal(trim_view(window.attribute("width").as_string()));
        const auto height = parse_decimal(trim_view(window.attribute("height").as_string()));
        const auto fits = [](const auto& side) { return side && *side > 0 && *side <= kLargestWindowSide; };
        // A window entry counts only with a name and both sides in 1..100000; a later entry with
        // the same name replaces an earlier one.
        if (!name.empty() && fits(width) && fits(height))
            settings.window_sizes[name] = {static_cast<int>(*width), static_cast<int>(*height)};
    }
    return settings;
}

Settings merge_settings(const Settings& read, const Settings& ours, const Settings& now_in_file) {
    Settings merged = now_in_file;
    // An item this session left as read takes the file's current value; e.g. read English, ours
    // English, file German gives German.
    auto take_changed = [&](auto member) {
        if (ours.*member != read.*member) merged.*member = ours.*member;
    };
    for (const TextItem& item : kTextItems) take_changed(item.member);
    // Window sizes are not merged: they stay the file's current ones.
    for (const NumberItem& item : kNumberItems) take_changed(item.member);
    for (const FlagItem& item : kFlagItems) take_changed(item.member);
    return merged;
}

Status save_settings(const Settings& settings, const std::filesystem::path& file) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    for (const TextItem& item : kTextItems)
        root.append_child(item.group).append_child(item.name).text().set((settings.*item.member).c_str());
    for (const NumberItem& item : kNumberItems)
        root.append_child(item.group).append_child(item.name).text().set(settings.*item.member);
    pugi::xml_node flags = root.append_child(kFlagGroup);
    for (const FlagItem& item : kFlagItems)
        flags.append_child(item.name).text().set(settings.*item.member ? "1" : "0");
    if (!settings.window_sizes.empty()) {
        pugi::xml_node windows = root.append_child(kWindowGroup);
        for (const auto& [name, size] : settings.window_sizes) {
            pugi::xml_node window = windows.append_child("window");
            window.append_attribute("name").set_value(name.c_str());
            window.append_attribute("width").set_value(size.width);
            window.append_attribute("height").set_value(size.height);
        }
    }
    // Writing starts from an empty document, so elements of the old file that no table names are
    // dropped.
    return save_xml_file(doc, file);
}

}  // namespace braidor::app
