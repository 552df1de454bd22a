#pragma once
// Helpers for window tests: an application object, answering modal windows
// and finding controls by name.

#include <QApplication>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "common/result.h"
#include "update/echo_channel.h"

namespace braidor::test {

// The one QApplication of the test process (offscreen platform by default,
// with one screen of BRAIDOR_TEST_SCREEN, e.g. "1600x1000", else 1920 x 1200).
QApplication& test_application();

// Runs action on the next modal window that opens (a message box or a
// dialog), once, from inside its own event loop.
void on_next_modal(std::function<void(QWidget*)> action);

// The text of a message box, and a click on its default button (OK or No).
struct MessageSeen {
    std::string text;
    bool seen = false;
};
// Records the next message box's text and closes it with the given button
// text ("OK", "Yes", "No"; empty: the default button).
void answer_next_message(MessageSeen& seen, const QString& button = {});

template <class T>
T* child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// What the note after a file was written says, shown beside window: the
// file line, a line break and the folder link's address ("(no note)" when
// none is shown).
std::string file_written_note(QWidget* window);

// A button caption as it reads on the screen: without the "&" that marks
// its mnemonic, "&&" shown as one ampersand.
QString shown_caption(const QString& caption);

// An echo channel of a converter that answers every request with data.
Result<std::unique_ptr<update::EchoChannel>> answering_echo_channel();

// What a widget shows, for a look: grabs it to a PNG file.
bool render_to_png(QWidget* widget, const std::string& file);

}  // namespace braidor::test
