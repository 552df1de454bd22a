#include "descriptors/save_file_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include "app/qt_text.h"

namespace braidor::ui {

std::optional<std::filesystem::path> native_save_file_dialog(QWidget* parent, const SaveFileRequest& request) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The step asks its own overwrite question about the file it writes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(QString::fromStdString(request.folder.string()));
    dialog.setNameFilter(qs(request.filter));
    dialog.setDefaultSuffix(qs(request.default_suffix));
    dialog.selectFile(qs(request.file_name));
    // The file-type list of Qt's own dialog (made as it shows) shows its
    // whole text, however long a language makes it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (types == nullptr) return;
        types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        types->setMinimumWidth(types->sizeHint().width());
        dialog.resize(dialog.sizeHint().expandedTo(dialog.size()));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace braidor::ui
