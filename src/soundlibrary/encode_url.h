#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tactivo {

// Longest URL handed to the HTTP client, in bytes.
inline constexpr std::size_t kEncodedUrlMaxBytes = 259;

// The URL as UTF-8 with every byte other than an ASCII letter, a digit or one of
// ! - . / : \ _ ~ written as "%" and two upper-case hex digits ("a b" -> "a%20b",
// "é" -> "%C3%A9"). The whole encoding, however long.
std::string EncodeUrlUnlimited(std::u16string_view url);

// The same cut to at most kEncodedUrlMaxBytes, never inside an escape.
std::string EncodeUrl(std::u16string_view url);

}  // namespace tactivo
