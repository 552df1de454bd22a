/*
 * Describes the three kinds of description file as DescriptionFileKind rows and runs one sequence
 * shared by all of them. The GSD, EDS and MIB steps differ only in the row they pass to
 * DescriptionFileStep. run calls the row's read, then the save dialog, the row's target and the
 * overwrite question, then the row's write, stopping at the first failure or cancel. Each row is a
 * namespace-scope constant, and the step keeps a reference to it.
 */
#include "descriptors/description_file_step.h"

#include <QWidget>
#include <system_error>

#include "app/file_written_note.h"
#include "app/messages.h"
#include "descriptors/eds_generator.h"
#include "descriptors/eds_step.h"
#include "descriptors/gsd_generator.h"
#include "descriptors/gsd_step.h"
#include "descriptors/mib_generator.h"
#include "descriptors/mib_step.h"

namespace braidor::ui {
namespace {

// Drops the value and keeps only success or failure, so each row's read has the same Status
// signature.
template <typename T>
Status status_of(const Result<T>& result) {
    if (!result) return result.failure();
    return Status::success();
}

// A missing or unreadable parameter file, or a byte count the slave cannot
// carry, is refused before the file name is asked for.
const DescriptionFileKind kGsd{
    "GsdStep", "Generic Station Description (*.gsd)", "gsd", 335,
    [](const app::Session& s) {
        // The values read here are discarded; write reads them again.
        return status_of(descriptors::read_gsd_values(s.product_code(), s.files(), s.texts()));
    },
    descriptors::gsd_target,
    [](const app::Session& s, const std::filesystem::path& target) {
        return descriptors::write_gsd(s.product_code(), s.files(), s.texts(), target);
    }};

// So is a table the node cannot describe.
const DescriptionFileKind kEds{
    "EdsStep", "Electronic Data Sheet (*.eds)", "eds", 335,
    [](const app::Session& s) {
        return status_of(descriptors::read_eds_values(s.product_code(), s.files(), s.texts()));
    },
    descriptors::eds_target,
    [](const app::Session& s, const std::filesystem::path& target) {
        // The timestamp is taken when the file is written, not when the step starts.
        return descriptors::write_eds(s.product_code(), s.files(), s.texts(), target, descriptors::eds_moment_now());
    }};

// And a table file that cannot be read.
const DescriptionFileKind kMib{
    "MibStep", "Management Information Base (*.mib)", "mib", 963,
    [](const app::Session& s) { return status_of(descriptors::generate_mib(s.product_code(), s.files())); },
    descriptors::mib_target,
    [](const app::Session& s, const std::filesystem::path& target) {
        return descriptors::write_mib(s.product_code(), s.files(), target);
    }};

}  // namespace

DescriptionFileStep::DescriptionFileStep(const DescriptionFileKind& kind, app::Session& session, QWidget* window)
    : QObject(window), kind_(kind), session_(session), window_(window) {
    setObjectName(kind.object_name);
}

void DescriptionFileStep::run() {
    if (const Status read = kind_.read(session_); !read) {
        show_error(window_, read.message());
        return;
    }
    // The dialog opens in the configuration path, with its second member left empty.
    const SaveFileRequest request{session_.configuration_path(), {}, kind_.filter, kind_.suffix};
    const std::optional<std::filesystem::path> chosen = save_dialog_(window_, request);
    if (!chosen) return;
    const std::filesystem::path target = kind_.target(*chosen);
    std::error_code ec;
    // With an error_code, exists does not throw; an error counts as no file, so no question is
    // asked.
    if (std::filesystem::exists(target, ec) && !ask_yes_no(window_, session_.texts()[kind_.overwrite_question]))
        return;
    const Status written = kind_.write(session_, target);
    // Only a successful write reaches the note.
    if (!written) return show_error(window_, written.message());
    show_file_written(window_, target);
}

// Each constructor only chooses its row.
GsdStep::GsdStep(app::Session& session, QWidget* window) : DescriptionFileStep(kGsd, session, window) {}
EdsStep::EdsStep(app::Session& session, QWidget* window) : DescriptionFileStep(kEds, session, window) {}
MibStep::MibStep(app::Session& session, QWidget* window) : DescriptionFileStep(kMib, session, window) {}

}  // namespace braidor::ui
