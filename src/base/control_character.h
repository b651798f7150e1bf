#pragma once

namespace tactivo {

// C0 controls, DEL and the C1 controls: characters that are never part of a name and never
// shown as they are on a line of text.
constexpr bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace tactivo
