#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tactivo {

// How numbers and flags are written as text, shared by settings and record files.

// The leading decimal number: optional white space and sign, then digits; a text without
// one gives 0. Values beyond the 32-bit range saturate.
std::int32_t LeadingDecimalNumber(std::u16string_view text);

// Signed decimal, as "%d" writes it.
std::u16string DecimalText(std::int32_t value);

// "1" or "0"; reading, a text starting with '0' is false and any other non-empty text true.
std::u16string_view BoolText(bool value);
bool BoolFromText(std::u16string_view text);

}  // namespace tactivo
