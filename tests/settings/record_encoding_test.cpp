/*
 * Covers the percent encoding used for record contents and file names. Text is UTF-16 in memory
 * and becomes UTF-8 bytes, of which those outside a small set are written as %XX. Pairs are joined
 * by '&' and split at the first '='. Decoding accepts more than encoding produces, so the tests
 * check the strict round trip and the lenient reading separately.
 */
#include "settings/record_encoding.h"

#include <gtest/gtest.h>

#include "base/text_encoding.h"

namespace tactivo {
namespace {

// Makes UTF-16 text printable in failure messages.
std::string Utf8(std::u16string_view text) {
    return Utf8FromUtf16(text);
}

TEST(RecordEncodingTest, EncodesEveryByteOutsideTheUnreservedSet) {
    const struct {
        std::u16string_view text;
        std::string_view encoded;
    } cases[] = {
        {u"Slow waltz", "Slow%20waltz"},
        {u"A&B=C", "A%26B%3DC"},
        {u"x+y", "x%2By"},
        {u"az-AZ_09.!~", "az-AZ_09.!~"},
        {u"100%", "100%25"},
        {u"Gr\u00fc\u00dfe", "Gr%C3%BC%C3%9Fe"},
        {u"/tmp/a b.wav", "%2Ftmp%2Fa%20b.wav"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeRecordText(c.text), c.encoded) << Utf8(c.text);
        EXPECT_EQ(DecodeRecordText(c.encoded), c.text) << c.encoded;
    }
}

// Escapes are accepted in either letter case and '+' is read as a space, so a real plus sign has
// to arrive as %2B.
TEST(RecordEncodingTest, DecodesPlusPercentAndMalformedEscapes) {
    const struct {
        std::string_view encoded;
        std::u16string_view text;
    } cases[] = {
        {"x+y", u"x y"},       {"%41%62", u"Ab"},
        {"%c3%a9", u"\u00e9"}, {"a%00b", u"ab"},  // a zero byte is dropped
        {std::string_view("a\0b", 3), u"ab"},      // written raw too: it could not come back
        {"50%", u"50%"},                          // '%' without two hex digits stands for itself
        {"%4", u"%4"},         {"%zz", u"%zz"},
        {"%2B", u"+"},         {"%FF", u"\ufffd"},  // not UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeRecordText(c.encoded), c.text) << c.encoded;
    }
}

// Splitting comes before decoding, and repeated keys are kept in order. A key made only of a zero
// byte decodes to nothing and is ignored like an empty one, while K%00 becomes K.
TEST(RecordEncodingTest, ParsesPairsAsTheyAreWritten) {
    const struct {
        std::string_view content;
        std::vector<RecordPair> pairs;
    } cases[] = {
        {"Name=Slow%20waltz&MeasureIndex=1&Tempo=66&Subdiv=0",
         {{u"Name", u"Slow waltz"}, {u"MeasureIndex", u"1"}, {u"Tempo", u"66"}, {u"Subdiv", u"0"}}},
        {"", {}},
        {"=orphan&A=1", {{u"A", u"1"}}},  // an empty key is ignored
        {"&&A=1&", {{u"A", u"1"}}},
        {"Flag&B=2", {{u"Flag", u""}, {u"B", u"2"}}},  // a key ended by '&'
        {"A=x=y", {{u"A", u"x=y"}}},                   // a value ends only at '&'
        {"A=1&A=2", {{u"A", u"1"}, {u"A", u"2"}}},
        {"%4Eame=Caf%C3%A9+au+lait", {{u"Name", u"Caf\u00e9 au lait"}}},
        {"%00=lost&K%00=v", {{u"K", u"v"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRecordContent(c.content), c.pairs) << c.content;
    }
}

TEST(RecordEncodingTest, CutsKeysAt63CharactersButNeverValues) {
    const std::string longKey(80, 'k');
    const std::string longValue(5000, 'v');
    const auto pairs = ParseRecordContent(longKey + "=" + longValue);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, std::u16string(63, u'k'));
    EXPECT_EQ(pairs[0].second.size(), 5000u);
}

TEST(RecordEncodingTest, FileStemsFitTheFileSystemAndEndOnAWholeCharacter) {
    EXPECT_EQ(RecordFileStem(u"A&B=C"), "A%26B%3DC");
    // Each of these encodes to six bytes; the cut keeps whole ones only.
    const std::string stem = RecordFileStem(std::u16string(100, u'\u00e9'));
    // The four bytes are for ".dat", which leaves 251 of the usual 255 for the stem. At six bytes
    // a character that is at most 41 characters, or 246 bytes.
    EXPECT_LE(stem.size() + 4, 255u);
    EXPECT_EQ(stem.size() % 6, 0u);
    EXPECT_EQ(DecodeRecordText(stem), std::u16string(stem.size() / 6, u'\u00e9'));
    // Here each character takes one byte, so the cut lands exactly on the limit.
    EXPECT_EQ(RecordFileStem(std::u16string(400, u'a')).size(), 251u);
}

}  // namespace
}  // namespace tactivo
