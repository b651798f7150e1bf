#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace tactivo {
namespace {

// Byte strings as file names hold them, and the UTF-16 the program reads them as.
struct NameCase {
    const char* what;
    std::string bytes;
    std::u16string text;
};

const NameCase kNames[] = {
    {"ASCII", "beat.wav", u"beat.wav"},
    {"UTF-8", "caf\xC3\xA9", u"caf\u00E9"},
    {"a character outside the BMP", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
    {"a Latin-1 byte", "caf\xE9.wav", u"caf\xDCE9.wav"},
    {"a sequence cut short", "\xE2\x82", u"\xDCE2\xDC82"},
    {"a lead byte before ASCII", "\xC3(", u"\xDCC3("},
    {"an overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"an encoded surrogate", "\xED\xB3\xA9", u"\xDCED\xDCB3\xDCA9"},
    {"a byte no UTF-8 uses", "\xFF", u"\xDCFF"},
    {"bad bytes before a good character", "\x80\xC3\xA9", u"\xDC80\u00E9"},
};

TEST(TextEncodingTest, NamesTurnIntoTextAndBackWithoutLoss) {
    for (const NameCase& c : kNames) {
        EXPECT_EQ(Utf16FromBytes(c.bytes), c.text) << c.what;
        std::string back;
        EXPECT_TRUE(BytesFromUtf16(c.text, back)) << c.what;
        EXPECT_EQ(back, c.bytes) << c.what;
        EXPECT_EQ(PathFromUtf16(Utf16FromPath(std::filesystem::path(c.bytes))).native(), c.bytes) << c.what;
    }
}

TEST(TextEncodingTest, StoredTextKeepsTheEscapedBytesOfANameOnly) {
    for (const NameCase& c : kNames) {
        EXPECT_EQ(Utf16FromStoredUtf8(StoredUtf8FromUtf16(c.text)), c.text) << c.what;
    }
    // Other ill-formed text is not a name's: it reads back as U+FFFD, as plain UTF-8 does.
    EXPECT_EQ(Utf16FromStoredUtf8(StoredUtf8FromUtf16(u"a\xD800z")), u"a\uFFFDz");
    EXPECT_EQ(Utf16FromStoredUtf8("\xFF"), u"\uFFFD");
    EXPECT_EQ(Utf16FromStoredUtf8("\xF0\x8D\xB3\xA9"), u"\uFFFD");  // an escape written overlong
}

TEST(TextEncodingTest, SurrogatesThatStandForNoByteAreReplacedAndReported) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"x\xD800.wav", "x\xEF\xBF\xBD.wav"},  // a lone high surrogate
        {u"x\xDC7F", "x\xEF\xBF\xBD"},          // below the escapes: that would be ASCII
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_FALSE(BytesFromUtf16(c.text, bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(TextEncodingTest, TextForPeopleReplacesWhatIsNotUtf8) {
    EXPECT_EQ(Utf8FromUtf16(u"caf\xDCE9"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(Utf16FromUtf8("caf\xE9"), u"caf\uFFFD");
    EXPECT_EQ(Utf16FromUtf8("\xE2\x82(x"), u"\uFFFD(x");
    EXPECT_EQ(Utf8FromUtf16(u"\U0001F3B5"), "\xF0\x9F\x8E\xB5");
}

}  // namespace
}  // namespace tactivo
