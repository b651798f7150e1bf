#include "cli/list_field.h"

#include "base/text_encoding.h"

namespace tactivo::cli {

namespace {

// C0 controls, DEL and the C1 controls.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string ListField(std::u16string_view text) {
    std::u16string shown(text);
    for (char16_t& c : shown) {
        if (IsControl(c)) c = u' ';
    }
    return Utf8FromUtf16(shown);
}

}  // namespace tactivo::cli
