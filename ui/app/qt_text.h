#pragma once
// The core's UTF-8 texts as Qt strings and back, and captions in the form
// that each kind of Qt control expects.

#include <QString>
#include <string>
#include <string_view>

#include "app/ui_text.h"

namespace braidor::ui {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string to_utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The UI text table writes captions the way Qt buttons read them: "&&" for
// one ampersand, "&" before a mnemonic letter. A button gets them unchanged.
inline QString button_caption(std::string_view text) { return qs(text); }
// A label without a buddy shows its text literally, so "&&" becomes the one
// ampersand that the caption means.
inline QString label_caption(std::string_view text) { return qs(app::caption_text(text)); }

}  // namespace braidor::ui
