/*
 * Swaps each control character for one space while the text is still UTF-16, then converts to
 * UTF-8.
 */
#include "cli/list_field.h"

#include "base/control_character.h"
#include "base/text_encoding.h"

namespace tactivo::cli {

std::string ListField(std::u16string_view text) {
    std::u16string shown(text);
    for (char16_t& c : shown) {
        if (IsControlCharacter(c)) c = u' ';
    }
    return Utf8FromUtf16(shown);
}

}  // namespace tactivo::cli
