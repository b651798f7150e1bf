#pragma once

#include <QCoreApplication>
#include <QString>
#include <string_view>

namespace tactivo {

// The core's UTF-16 text as a QString, and back.
inline QString QtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string CoreText(const QString& text) { return text.toStdU16String(); }

// A text the user reads, in the user's language; the English is the key and `context` the
// window it belongs to. lupdate reads Tr as QCoreApplication::translate. `n` picks the plural
// form of a text with "%n".
inline QString Tr(const char* context, const char* text, const char* comment = nullptr, int n = -1) {
    return QCoreApplication::translate(context, text, comment, n);
}

// A text from a table marked with QT_TRANSLATE_NOOP(context, text), translated where it is shown.
inline QString TrText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

}  // namespace tactivo
