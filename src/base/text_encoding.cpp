/*
 * Converts between UTF-16 and UTF-8 or raw bytes, one code point at a time. Two decoders, NextUtf8
 * and NextUtf16, advance an index through the input, and two appenders write the result. The
 * public functions differ only in what they do with ill-formed input: replace it with U+FFFD, or
 * carry a bad byte as a lone low surrogate that can be turned back into that byte. The stored form
 * also lets such surrogates pass through UTF-8 as three bytes.
 */
#include "base/text_encoding.h"

#include <cstdint>

namespace tactivo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;  // no character: the bytes read are not UTF-8
constexpr char32_t kFirstEscape = 0xDC80;  // stands for byte 0x80
constexpr char32_t kLastEscape = 0xDCFF;   // stands for byte 0xFF

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsEscape(char32_t c) { return c >= kFirstEscape && c <= kLastEscape; }

// Writes surrogates as three bytes like any other value below 0x10000, so callers must replace
// those they don't want. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i past the bytes it examined; rejects
// overlong forms, surrogates (but escapes when allowEscapes) and values past U+10FFFF, so that
// every byte string has exactly one reading. kInvalid for bytes that are not UTF-8.
char32_t NextUtf8(std::string_view text, std::size_t& i, bool allowEscapes) {
    const auto lead = static_cast<std::uint8_t>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kInvalid;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the caller can read it as the start of the next
        // sequence.
        if (i >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) return kInvalid;
        c = (c << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below the 0x80 a two-byte
    // form must reach.
    if (c < minimum || c > 0x10FFFF) return kInvalid;
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) return allowEscapes && IsEscape(c) ? c : kInvalid;
    return c;
}

// The code point at text[i] (a pair read as one), advancing i; a lone surrogate as itself.
char32_t NextUtf16(std::u16string_view text, std::size_t& i) {
    const char32_t c = text[i++];
    if (IsHighSurrogate(c) && i < text.size() && IsLowSurrogate(text[i])) {
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    }
    return c;
}

bool IsLone(char32_t c) { return IsHighSurrogate(c) || IsLowSurrogate(c); }

std::u16string Utf16FromUtf8With(std::string_view text, bool allowEscapes) {
    std::u16string out;
    // Enough for any input: sequences of one to three bytes give one unit, four bytes give two,
    // and an invalid sequence gives one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = NextUtf8(text, i, allowEscapes);
        AppendUtf16(out, c == kInvalid ? kReplacement : c);
    }
    return out;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextUtf16(text, i);
        AppendUtf8(out, IsLone(c) ? kReplacement : c);
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text) { return Utf16FromUtf8With(text, false); }

std::u16string Utf16FromBytes(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        // Escapes are refused here on purpose. The raw bytes ED B3 BF would otherwise read as
        // U+DCFF and come back as the single byte FF; refused, they become three escapes and come
        // back as they were.
        const char32_t c = NextUtf8(bytes, i, false);
        if (c != kInvalid) {
            AppendUtf16(out, c);
        } else {
            // Only the first byte is escaped: the bytes after it may begin a valid sequence.
            out += static_cast<char16_t>(0xDC00 + static_cast<std::uint8_t>(bytes[start]));
            // The decoder may have moved past several bytes, so go back. For E2 82 41 it stops at
            // 41 with two bytes read; this resumes at 82, giving U+DCE2, U+DC82 and then "A".
            i = start + 1;
        }
    }
    return out;
}

bool BytesFromUtf16(std::u16string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    bool exact = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextUtf16(text, i);
        if (IsEscape(c)) {
            bytes += static_cast<char>(c - 0xDC00);
        } else if (IsLone(c)) {
            AppendUtf8(bytes, kReplacement);
            exact = false;
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return exact;
}

std::filesystem::path PathFromUtf16(std::u16string_view text) {
    std::string bytes;
    // The result is ignored: a surrogate that stands for no byte leaves U+FFFD in the path, which
    // may then name a different file.
    BytesFromUtf16(text, bytes);
    return std::filesystem::path(std::move(bytes));
}

std::u16string Utf16FromPath(const std::filesystem::path& path) { return Utf16FromBytes(path.native()); }

std::string StoredUtf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextUtf16(text, i);
        // The byte FF, held as U+DCFF, is stored as ED B3 BF, which Utf16FromStoredUtf8 reads back
        // as U+DCFF.
        AppendUtf8(out, IsLone(c) && !IsEscape(c) ? kReplacement : c);
    }
    return out;
}

std::u16string Utf16FromStoredUtf8(std::string_view text) { return Utf16FromUtf8With(text, true); }

std::u16string_view CutUtf16(std::u16string_view text, std::size_t maxUnits) {
    if (text.size() <= maxUnits) return text;
    std::size_t size = maxUnits;
    // A high surrogate in the last place kept would lose its partner, so it goes too: two letters
    // and a pair cut to 3 units leave 2. The size check covers a limit of 0.
    if (size > 0 && IsHighSurrogate(text[size - 1])) --size;
    return text.substr(0, size);
}

}  // namespace tactivo
