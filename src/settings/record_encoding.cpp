/*
 * Turns UTF-16 text into percent-escaped ASCII and back, and splits or joins the pairs built from
 * it. Encoding works one whole character at a time, so a length limit can only fall between
 * characters. Decoding gathers raw bytes first and converts them once at the end, because one
 * character may span several escapes. Content is split before it is decoded, which works because
 * an '=' or '&' inside an encoded key or value is always escaped.
 */
#include "settings/record_encoding.h"

#include <algorithm>

#include "base/text_encoding.h"
#include "settings/record_file.h"

namespace tactivo {

namespace {

// A file name is at most 255 bytes here, and ".dat" takes four of them.
constexpr std::size_t kMaxStemBytes = 255 - 4;

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '!' || c == '~';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Encodes one UTF-8 character (all of its bytes) of text starting at i.
std::string EncodeCharacter(std::string_view utf8, std::size_t& i) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The first byte is taken without a test, so i must be inside the text and always moves on,
    // even from a stray continuation byte. Bytes of the form 10xxxxxx then join it: C3 A9 becomes
    // the single piece "%C3%A9".
    do {
        const auto c = static_cast<unsigned char>(utf8[i++]);
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    } while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80);
    return out;
}

std::string EncodeUtf8(std::string_view utf8, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::string piece = EncodeCharacter(utf8, i);
        // Stopping at the first piece that does not fit keeps the result a prefix. With a limit of
        // 251 and 249 bytes used, the six bytes of "%C3%A9" are left out whole.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
    }
    return out;
}

}  // namespace

std::string EncodeRecordText(std::u16string_view text) {
    return EncodeUtf8(StoredUtf8FromUtf16(text), std::string::npos);
}

std::u16string DecodeRecordText(std::string_view encoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < encoded.size() && HexDigit(encoded[i + 1]) >= 0 &&
                   HexDigit(encoded[i + 2]) >= 0) {
            const char byte =
                static_cast<char>(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
            if (byte != '\0') bytes += byte;
            // Skips the two digits; the loop's own step skips the '%'. "%41" gives 4 * 16 + 1 =
            // 65, the letter A.
            i += 2;
        } else if (c != '\0') {
            bytes += c;
        }
    }
    return Utf16FromStoredUtf8(bytes);
}

std::string RecordFileStem(std::u16string_view name) {
    return EncodeUtf8(StoredUtf8FromUtf16(CutUtf16(name, kMaxTextChars)), kMaxStemBytes);
}

std::vector<RecordPair> ParseRecordContent(std::string_view content) {
    std::vector<RecordPair> pairs;
    std::size_t pos = 0;
    while (pos < content.size()) {
        // A key without '=' ends at the '&' and gets an empty value, so "a&b=1" gives a with ""
        // and b with "1". Only the first '=' separates: "a=b=c" has the value "b=c".
        const std::size_t keyEnd = std::min(content.find_first_of("=&", pos), content.size());
        std::string_view key = content.substr(pos, keyEnd - pos);
        pos = keyEnd;
        if (pos < content.size() && content[pos] == '=') ++pos;
        const std::size_t valueEnd = std::min(content.find('&', pos), content.size());
        std::string_view value = content.substr(pos, valueEnd - pos);
        pos = valueEnd;
        if (pos < content.size()) ++pos;  // the '&'
        std::u16string decodedKey =
            std::u16string(CutUtf16(DecodeRecordText(key), kRecordKeyMaxChars));
        if (decodedKey.empty()) continue;
        pairs.emplace_back(std::move(decodedKey), DecodeRecordText(value));
    }
    return pairs;
}

std::string SerializeRecordPair(std::u16string_view key, std::u16string_view value) {
    return EncodeRecordText(key) + "=" + EncodeRecordText(value);
}

}  // namespace tactivo
