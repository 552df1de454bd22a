#pragma once
// What a step or an export that wrote a file says: a small note beside the
// window that names the file written and links to its folder. The note is
// not modal and stays until closed; a window has one, which the next file
// written replaces. A failed write shows its error box instead.

#include <filesystem>

class QWidget;

namespace braidor::ui {

// The note of near's window ("FileWrittenNote"), shown with file.
QWidget* show_file_written(QWidget* near, const std::filesystem::path& file);

}  // namespace braidor::ui
