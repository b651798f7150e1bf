#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tactivo {

// UTF-16 inside the program, UTF-8 in files and paths. Ill-formed input (an unpaired surrogate,
// a bad UTF-8 sequence) becomes U+FFFD rather than failing.
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

// True when every surrogate in text is part of a pair, so that the text converts without loss.
bool IsWellFormedUtf16(std::u16string_view text);

// At most maxUnits code units of text, never splitting a surrogate pair.
std::u16string_view CutUtf16(std::u16string_view text, std::size_t maxUnits);

std::filesystem::path PathFromUtf16(std::u16string_view text);
std::u16string Utf16FromPath(const std::filesystem::path& path);

}  // namespace tactivo
