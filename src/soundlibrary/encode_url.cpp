/*
 * Percent-encodes a URL byte by byte after converting it to UTF-8, optionally cutting the result
 * to a length limit.
 */
#include "soundlibrary/encode_url.h"

#include "base/text_encoding.h"

namespace tactivo {

namespace {

bool KeptAsIs(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9')) {
        return true;
    }
    switch (byte) {
        // "%" is not among these, so a URL that already holds "%20" comes out with "%2520"; pass
        // unencoded text.
        case '!': case '-': case '.': case '/': case ':': case '\\': case '_': case '~':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string EncodeUrlUnlimited(std::u16string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char ch : Utf8FromUtf16(url)) {
        // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15.
        const auto byte = static_cast<unsigned char>(ch);
        if (KeptAsIs(byte)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

std::string EncodeUrl(std::u16string_view url) {
    std::string encoded = EncodeUrlUnlimited(url);
    if (encoded.size() <= kEncodedUrlMaxBytes) return encoded;
    std::size_t cut = kEncodedUrlMaxBytes;
    // An escape is three bytes: never keep only its first one or two.
    for (std::size_t back = 1; back <= 2; ++back) {
        // A "%" at index 258 or 257 starts an escape that does not fit, so the cut moves there;
        // one at 256 fits whole.
        if (encoded[kEncodedUrlMaxBytes - back] == '%') cut = kEncodedUrlMaxBytes - back;
    }
    encoded.resize(cut);
    return encoded;
}

}  // namespace tactivo
