#pragma once
// The save dialog of the steps that write a file: what it is asked to show,
// and an injectable function that shows it (the window tests answer it
// without a real dialog).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace braidor::ui {

// What the save dialog is asked to show.
struct SaveFileRequest {
    std::filesystem::path folder;  // initial folder
    std::string file_name;         // proposed name
    std::string filter;            // one filter: description and pattern
    std::string default_suffix;
};
// Shows a save dialog; the chosen file, or nothing when the user cancels.
using SaveFileDialog = std::function<std::optional<std::filesystem::path>(QWidget* parent, const SaveFileRequest&)>;

// The toolkit's own save dialog.
std::optional<std::filesystem::path> native_save_file_dialog(QWidget* parent, const SaveFileRequest& request);

}  // namespace braidor::ui
