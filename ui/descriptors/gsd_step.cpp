#include "descriptors/gsd_step.h"

#include <QWidget>
#include <system_error>

#include "app/messages.h"
#include "descriptors/gsd_generator.h"

namespace braidor::ui {
namespace {

constexpr int kOverwriteQuestion = 335;

}  // namespace

GsdStep::GsdStep(app::Session& session, QWidget* window) : QObject(window), session_(session), window_(window) {
    setObjectName("GsdStep");
}

void GsdStep::run() {
    // A missing or unreadable parameter file, or a byte count the slave cannot
    // carry, is reported before any file name is asked for.
    const auto values = descriptors::read_gsd_values(session_.product_code(), session_.files(), session_.texts());
    if (!values) {
        show_error(window_, values.failure().message);
        return;
    }
    const SaveFileRequest request{session_.configuration_path(), {}, "Generic Station Description (*.gsd)", "gsd"};
    const std::optional<std::filesystem::path> chosen = save_dialog_(window_, request);
    if (!chosen) return;
    const std::filesystem::path target = descriptors::gsd_target(*chosen);
    std::error_code ec;
    if (std::filesystem::exists(target, ec) && !ask_yes_no(window_, session_.texts()[kOverwriteQuestion])) return;
    const Status written = descriptors::write_gsd(session_.product_code(), session_.files(), session_.texts(), target);
    if (!written) show_error(window_, written.message());
}

}  // namespace braidor::ui
