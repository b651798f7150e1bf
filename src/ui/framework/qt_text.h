#pragma once

#include <QString>
#include <string_view>

namespace tactivo {

// The core's UTF-16 text as a QString, and back.
inline QString QtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string CoreText(const QString& text) { return text.toStdU16String(); }

}  // namespace tactivo
