/*
 * Writes an EDS file in the same sequence that DescriptionFileStep runs for the EDS row, written
 * out here in full: read the values, ask for a name, confirm an overwrite, then write. Unlike that
 * shared step, it shows nothing on success; only a failure is reported.
 */
#include "descriptors/eds_step.h"

#include <QWidget>
#include <system_error>

#include "app/messages.h"
#include "descriptors/eds_generator.h"

namespace braidor::ui {
namespace {

// Index into the session's UI texts for the overwrite question, the same one used by the EDS row.
constexpr int kOverwriteQuestion = 335;

}  // namespace

EdsStep::EdsStep(app::Session& session, QWidget* window) : QObject(window), session_(session), window_(window) {
    setObjectName("EdsStep");
}

void EdsStep::run() {
    // A table the node cannot describe is reported before any file name is
    // asked for.
    const auto values = descriptors::read_eds_values(session_.product_code(), session_.files(), session_.texts());
    if (!values) {
        show_error(window_, values.failure().message);
        return;
    }
    const SaveFileRequest request{session_.configuration_path(), {}, "Electronic Data Sheet (*.eds)", "eds"};
    const std::optional<std::filesystem::path> chosen = save_dialog_(window_, request);
    if (!chosen) return;
    const std::filesystem::path target = descriptors::eds_target(*chosen);
    std::error_code ec;
    // A failed existence check counts as no file, so no question is asked.
    if (std::filesystem::exists(target, ec) && !ask_yes_no(window_, session_.texts()[kOverwriteQuestion])) return;
    // The timestamp is taken at write time, after the dialog closes.
    const Status written = descriptors::write_eds(session_.product_code(), session_.files(), session_.texts(), target,
                                                  descriptors::eds_moment_now());
    // On success the user gets no note.
    if (!written) show_error(window_, written.message());
}

}  // namespace braidor::ui
