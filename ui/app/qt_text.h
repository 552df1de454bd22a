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

// The letter that a button caption's mnemonic marks, upper-cased ("&" before
// it; "&&" is one ampersand), or a null character when it marks none.
inline QChar mnemonic_of(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

// A button caption with a mnemonic: the one it marks already, else "&"
// before the first letter or digit that `taken` does not hold, the first
// letters of its words preferred. The letter used is added to `taken`; a
// caption whose letters are all taken stays as it is, so that no two
// controls of a window share a mnemonic.
inline QString with_mnemonic(const QString& caption, QString& taken) {
    if (const QChar marked = mnemonic_of(caption); !marked.isNull()) {
        if (!taken.contains(marked)) taken += marked;
        return caption;
    }
    for (const bool word_starts_only : {true, false}) {
        bool word_start = true;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar c = caption[i];
            if (c == u'&') {
                ++i;  // "&&": the ampersand itself
                word_start = true;
                continue;
            }
            const bool starts = word_start;
            word_start = !c.isLetterOrNumber();
            const QChar letter = c.toUpper();
            if (!c.isLetterOrNumber() || letter.unicode() > 0x7f || taken.contains(letter)) continue;
            if (word_starts_only && !starts) continue;
            taken += letter;
            return QString(caption).insert(i, u'&');
        }
    }
    return caption;
}

}  // namespace braidor::ui
