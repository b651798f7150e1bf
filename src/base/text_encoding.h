#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tactivo {

// Text is UTF-16 inside the program and UTF-8 outside it.

// Text for a person or for a format that holds UTF-8 only: ill-formed input (an unpaired
// surrogate, a bad UTF-8 sequence) becomes U+FFFD rather than failing. Lossy.
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

// Names that reach the program as bytes (file names, command-line arguments, the environment)
// need not be UTF-8. Each byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC80..U+DCFF (0xDC00 + the byte) and turns back into that byte, so every byte string comes
// back unchanged. A surrogate that stands for no byte (a lone high one, or a lone low one below
// U+DC80) becomes U+FFFD, and BytesFromUtf16 then returns false.
std::u16string Utf16FromBytes(std::string_view bytes);
bool BytesFromUtf16(std::u16string_view text, std::string& bytes);

std::filesystem::path PathFromUtf16(std::u16string_view text);
std::u16string Utf16FromPath(const std::filesystem::path& path);

// Text kept in the program's own files: UTF-8 where a lone U+DC80..U+DCFF (an escaped byte of a
// name) keeps its three-byte form, so that a stored path reads back as the same path. Any other
// ill-formed input becomes U+FFFD, as in Utf8FromUtf16 and Utf16FromUtf8.
std::string StoredUtf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromStoredUtf8(std::string_view text);

// At most maxUnits code units of text, never splitting a surrogate pair.
std::u16string_view CutUtf16(std::u16string_view text, std::size_t maxUnits);

}  // namespace tactivo
