/*
 * Converts numbers and flags to UTF-16 text and back, accepting whatever text it is given without
 * reporting errors.
 */
#include "settings/setting_text.h"

#include <algorithm>
#include <limits>

namespace tactivo {

std::int32_t LeadingDecimalNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // One more than the largest int32, which is the magnitude of the smallest, so "-2147483648"
    // reads exactly.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Clamping at each digit keeps long digit runs from overflowing 64 bits.
        magnitude = std::min(magnitude * 10 + (text[i] - u'0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

std::u16string DecimalText(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string_view BoolText(bool value) {
    return value ? u"1" : u"0";
}

bool BoolFromText(std::u16string_view text) {
    // Just the first character counts: "01" is false, "false" and an empty text are true.
    return text.empty() || text.front() != u'0';
}

}  // namespace tactivo
