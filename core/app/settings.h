#pragma once
// The settings file Braidor.xml in the program folder: last configuration,
// last IP address, language, the four option flags, the address of the
// version server that the update check asks, the converter model last used
// and the last size of each window that the user can enlarge.

#include <filesystem>
#include <map>
#include <string>

#include "app/version_check.h"
#include "common/result.h"

namespace braidor::app {

struct Settings {
    std::string project_name;               // empty: no configuration
    std::string ip_address = "192.168.2.205";
    std::string language = "English";
    bool enable_internet = false;
    bool enable_update = false;
    bool enable_jump_field_tables = false;
    bool double_click_auto_size = false;
    std::string update_server = std::string(kDefaultUpdateServer);  // empty in the file: this default
    // The local UDP port of the poll-state window (another one lets the
    // window and a converter simulator share one machine).
    int poll_local_port = 5000;
    // The last size of each resizable window, by the window's name; written
    // only when there is one.
    struct WindowSize {
        int width = 0;
        int height = 0;
        bool operator==(const WindowSize&) const = default;
    };
    std::map<std::string, WindowSize> window_sizes;
    // The converter model last used in this program folder; -1: none yet.
    int product_code = -1;

    bool operator==(const Settings&) const = default;
};

// Reads the settings file; every missing or unreadable item takes its
// default by itself, and a missing or damaged file gives all defaults.
Settings read_settings(const std::filesystem::path& file);

// The settings to save when `now_in_file` may hold another instance's
// changes: the items `ours` changed since `read` are ours, the others what
// the file holds now.
Settings merge_settings(const Settings& read, const Settings& ours, const Settings& now_in_file);

// Save_Setting: writes the whole file through a temporary file.
Status save_settings(const Settings& settings, const std::filesystem::path& file);

}  // namespace braidor::app
