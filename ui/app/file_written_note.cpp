/*
 * Shows a non-modal tool note on a window that names a written file and links to its folder.
 * show_file_written looks for the window's note by object name among its direct children and calls
 * make_note only when none exists, so each later write refills that one note. The labels are found
 * again by the object names that make_note gives them, so those names must stay the same in both
 * places.
 */
#include "app/file_written_note.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {
namespace {

constexpr const char* kNoteName = "FileWrittenNote";

QDialog* make_note(QWidget* window) {
    // Qt::Tool with the window as parent keeps the note above its window; WA_ShowWithoutActivating
    // leaves the keyboard focus where the user was working.
    auto* note = new QDialog(window, Qt::Tool);
    note->setObjectName(kNoteName);
    note->setModal(false);
    note->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(note);
    auto* written = new QLabel(note);
    written->setObjectName("L_File_Written");
    // Plain text, so a path containing characters such as < or & is shown as written and not read
    // as markup.
    written->setTextFormat(Qt::PlainText);
    written->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(written);
    QLabel* folder = add_link_label(note, "L_Open_Folder", 0, 0);
    // A click on the folder link goes straight to the system's handler for file URLs.
    folder->setOpenExternalLinks(true);
    layout->addWidget(folder);
    auto* close = new QPushButton(QStringLiteral("Close"), note);
    close->setObjectName("Btn_Close");
    QObject::connect(close, &QPushButton::clicked, note, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    return note;
}

}  // namespace

QWidget* show_file_written(QWidget* near, const std::filesystem::path& file) {
    QWidget* window = near->window();
    auto* note = window->findChild<QDialog*>(kNoteName, Qt::FindDirectChildrenOnly);
    if (note == nullptr) note = make_note(window);
    note->setWindowTitle(window->windowTitle());
    note->findChild<QLabel*>("L_File_Written")->setText(QStringLiteral("File written: ") + qs(file.string()));
    // fromLocalFile makes a file URL of the folder, and FullyEncoded escapes characters such as
    // spaces, so the path fits inside the href.
    const QUrl folder = QUrl::fromLocalFile(qs(file.parent_path().string()));
    note->findChild<QLabel*>("L_Open_Folder")
        ->setText(QStringLiteral("<a href=\"%1\">Open its folder</a>").arg(folder.toString(QUrl::FullyEncoded)));
    // The note is resized to its new text first, so that the height used below is current; the
    // note then sits 16 pixels in from the bottom-left corner of the window frame.
    note->adjustSize();
    const QRect frame = window->frameGeometry();
    note->move(frame.left() + 16, frame.bottom() - note->height() - 16);
    note->show();
    return note;
}

}  // namespace braidor::ui
