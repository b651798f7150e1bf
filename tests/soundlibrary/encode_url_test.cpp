#include <gtest/gtest.h>

#include <string>

#include "soundlibrary/encode_url.h"

namespace tactivo {
namespace {

TEST(EncodeUrl, EscapesEveryByteButLettersDigitsAndAFewMarks) {
    const struct {
        std::u16string url;
        std::string encoded;
    } cases[] = {
        {u"http://h/a b.vq", "http://h/a%20b.vq"},
        {u"caf\u00E9", "caf%C3%A9"},
        {u"AZaz09!-./:\\_~", "AZaz09!-./:\\_~"},
        {u"a%b+c&d?e#f,g", "a%25b%2Bc%26d%3Fe%23f%2Cg"},
        {u"\U0001F941", "%F0%9F%A5%81"},  // a pair of surrogates is one character
        {u"\u00FF", "%C3%BF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(EncodeUrl(c.url), c.encoded);
    }
}

TEST(EncodeUrl, KeepsAtMost259BytesAndNeverHalfAnEscape) {
    EXPECT_EQ(EncodeUrl(std::u16string(300, u'a')), std::string(kEncodedUrlMaxBytes, 'a'));
    // 257 plain bytes leave room for no whole escape.
    const std::string cut = EncodeUrl(std::u16string(257, u'a') + u" tail");
    EXPECT_EQ(cut, std::string(257, 'a'));
    // One byte more than the limit: the unlimited form keeps everything.
    EXPECT_EQ(EncodeUrlUnlimited(std::u16string(260, u'a')).size(), 260u);
}

}  // namespace
}  // namespace tactivo
