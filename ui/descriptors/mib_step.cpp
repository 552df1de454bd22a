/*
 * Builds the MIB text from the project's tables before asking anything, so a table that cannot be
 * read is reported with no dialog shown. The save dialog then picks a path, and mib_target derives
 * the file that is written. An existing target must be confirmed, and the text is written through
 * write_file_atomically.
 */
#include "descriptors/mib_step.h"

#include <QWidget>
#include <system_error>

#include "app/messages.h"
#include "common/atomic_file.h"
#include "descriptors/mib_generator.h"

namespace braidor::ui {
namespace {

constexpr int kOverwriteQuestion = 963;

}  // namespace

MibStep::MibStep(app::Session& session, QWidget* window) : QObject(window), session_(session), window_(window) {
    setObjectName("MibStep");
}

void MibStep::run() {
    // A table file that cannot be read is reported before any file name is
    // asked for.
    const auto document = descriptors::generate_mib(session_.product_code(), session_.files());
    if (!document) {
        show_error(window_, document.failure().message);
        return;
    }
    const SaveFileRequest request{session_.configuration_path(), {}, "Management Information Base (*.mib)", "mib"};
    const std::optional<std::filesystem::path> chosen = save_dialog_(window_, request);
    if (!chosen) return;
    const std::filesystem::path target = descriptors::mib_target(*chosen);
    // The error code keeps exists from throwing; a failed check reads as no file, so no question
    // is asked.
    std::error_code ec;
    if (std::filesystem::exists(target, ec) && !ask_yes_no(window_, session_.texts()[kOverwriteQuestion])) return;
    const Status written = write_file_atomically(target, *document);
    if (!written) show_error(window_, written.message());
}

}  // namespace braidor::ui
