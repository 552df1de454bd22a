/*
 * Without an active configuration nothing is recorded; otherwise the notice from record_version,
 * when not empty, is shown as a warning over the parent.
 */
#include "app/save_history.h"

#include "app/messages.h"

namespace braidor::ui {

void record_saved(QWidget* parent, const app::Session& session, const std::string& source, project::VersionKind kind) {
    if (!session.has_configuration()) return;
    const project::RecordOutcome recorded =
        project::record_version(session.product_code(), session.configuration_path(), source, kind);
    if (!recorded.notice.empty()) show_warning(parent, recorded.notice);
}

}  // namespace braidor::ui
