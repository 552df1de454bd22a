#pragma once
// The core's UTF-8 texts as Qt strings and back.

#include <QString>
#include <string>
#include <string_view>

namespace braidor::ui {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string to_utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace braidor::ui
