#pragma once

#include <QString>
#include <string_view>

namespace tactivo {

// A text the Qt-free core made, in the user's language. The core speaks English; its sentences
// are listed (for lupdate) in core_texts.cpp, where a sentence made of pieces is listed with
// %1, %2 for the pieces, and each piece is looked up in turn. A text not listed is shown as the
// core wrote it.
QString CoreShown(std::u16string_view english);

// Whether the English text is listed, itself or as the pattern of a sentence made of pieces.
bool CoreTextListed(std::u16string_view english);

}  // namespace tactivo
