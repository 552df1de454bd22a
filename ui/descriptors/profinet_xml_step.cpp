/*
 * Writes the PROFINET GSDML file. The file-name dialog is made once with the step and reused on
 * every run; it yields the composed name, which the save dialog proposes and repeats in its
 * filter. gsdml_target joins the chosen path and that name, an existing target needs a yes, and a
 * written file is reported with its path.
 */
#include "descriptors/profinet_xml_step.h"

#include <system_error>

#include "app/file_written_note.h"
#include "app/messages.h"
#include "app/qt_text.h"
#include "descriptors/gsdml_generator.h"
#include "descriptors/profinet_file_name_dialog.h"

namespace braidor::ui {

ProfinetXmlStep::ProfinetXmlStep(app::Session& session, QWidget* window, descriptors::CalendarDate start_date)
    : QObject(window),
      session_(session),
      window_(window),
      file_name_(new TFProfinetFileName(session, start_date, window)) {
    setObjectName("ProfinetXmlStep");
}

void ProfinetXmlStep::run() {
    // Cancel in the name dialog ends the step before any file dialog appears.
    if (file_name_->exec() != QDialog::Accepted) return;
    const std::string name = file_name_->composed_name();
    const SaveFileRequest request{session_.configuration_path(), name, "PROFINET XML (*.xml) (" + name + ")", "xml"};
    const std::optional<std::filesystem::path> chosen = save_dialog_(window_, request);
    if (!chosen) return;
    const std::filesystem::path target = descriptors::gsdml_target(*chosen, name);
    std::error_code ec;
    if (std::filesystem::exists(target, ec) && !ask_yes_no(window_, session_.texts()[196])) return;
    const Status written = descriptors::write_gsdml(session_.product_code(), session_.files(), target);
    if (!written) return show_error(window_, written.message());
    show_file_written(window_, target);
}

}  // namespace braidor::ui
