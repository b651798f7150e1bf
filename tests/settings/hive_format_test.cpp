/*
 * Pins down the REGEDIT4 text format by passing hives through SerializeHive() and ParseHive() and
 * comparing the text or looking values up. The parser returns a hive together with an intact flag,
 * so damaged text still yields what could be read. Keys and value names are matched without regard
 * to case, but written in the spelling first seen. Data that is not a quoted string is carried
 * along as raw text.
 */
#include "settings/hive_format.h"

#include <gtest/gtest.h>

namespace tactivo {
namespace {

// A value with an empty name is written as "@". Backslashes and quotes inside strings get a
// backslash in front, and a line feed becomes the two characters \n, so each value stays on one
// line.
TEST(HiveFormatTest, WritesRegedit4SectionsWithEscapedStrings) {
    Hive hive;
    hive.SetText("Software\\Orvalle Software\\Tactivo\\Settings", "Tempo", "92");
    hive.SetText("Software\\Orvalle Software\\Tactivo\\Settings", "Path", "C:\\a \"b\"\nc");
    hive.SetText("Software\\Orvalle Software\\Tactivo\\Sound", "", "default");
    EXPECT_EQ(SerializeHive(hive),
              "REGEDIT4\n"
              "\n[Software\\Orvalle Software\\Tactivo\\Settings]\n"
              "\"Tempo\"=\"92\"\n"
              "\"Path\"=\"C:\\\\a \\\"b\\\"\\nc\"\n"
              "\n[Software\\Orvalle Software\\Tactivo\\Sound]\n"
              "@=\"default\"\n");
}

TEST(HiveFormatTest, ReadsBackWhatItWrites) {
    Hive hive;
    // Holds the characters that mean something to the format: the escape, the quote, line ends,
    // '=' and section brackets.
    hive.SetText("A\\B", "x", "\\\"\r\n=[]");
    hive.SetText("A\\B", "na\"me", "");
    hive.SetText("A\\B\\C", "y", "\xe6\x97\xa5");
    const ParsedHive parsed = ParseHive(SerializeHive(hive));
    EXPECT_TRUE(parsed.intact);
    EXPECT_EQ(SerializeHive(parsed.hive), SerializeHive(hive));
    // The lookup uses the other case for both key and name, and the name contains a quote that had
    // to be escaped and restored.
    ASSERT_NE(parsed.hive.FindValue("a\\b", "NA\"ME"), nullptr);
}

TEST(HiveFormatTest, KeepsDataThatIsNotTextAsWritten) {
    const std::string text =
        "REGEDIT4\n\n[K]\n\"D\"=dword:0000005c\n\"H\"=hex:01,02,\\\n  03,04\n\"S\"=\"s\"\n";
    const ParsedHive parsed = ParseHive(text);
    EXPECT_TRUE(parsed.intact);
    const HiveValue* dword = parsed.hive.FindValue("K", "D");
    ASSERT_NE(dword, nullptr);
    EXPECT_FALSE(dword->isText);
    const std::string rewritten = SerializeHive(parsed.hive);
    // The dword keeps its leading zeros because its text is not turned into a number. The hex data
    // comes back on one line: the continuation mark, the line break and the indent are dropped
    // when the lines are joined.
    EXPECT_NE(rewritten.find("\"D\"=dword:0000005c\n"), std::string::npos);
    EXPECT_NE(rewritten.find("\"H\"=hex:01,02,03,04\n"), std::string::npos);
}

TEST(HiveFormatTest, DataEndingInAContinuationMarkIsReadAsItWillBeWritten) {
    // Written back as read, the mark would swallow the next line, the blank would be trimmed.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"mark at the end of the file", "REGEDIT4\n[K]\n\"H\"=hex:01,02,\\"},
        {"mark before a blank line", "REGEDIT4\n[K]\n\"H\"=hex:01,02,\\\n\r\n"},
        {"blank before the mark", "REGEDIT4\n[K]\n\"H\"=hex:01,02, \\\n\n[L]\n"},
    };
    for (const auto& c : cases) {
        const ParsedHive parsed = ParseHive(c.text);
        const HiveValue* value = parsed.hive.FindValue("K", "H");
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->data, "hex:01,02,") << c.name;
        // Adding a value right behind the hex data shows whether a mark was left over: "After"
        // would then be read as a continuation of H and could not be found.
        Hive edited = parsed.hive;
        edited.SetText("K", "After", "1");
        const ParsedHive reread = ParseHive(SerializeHive(edited));
        EXPECT_TRUE(reread.intact) << c.name;
        ASSERT_NE(reread.hive.FindValue("K", "After"), nullptr) << c.name;
        EXPECT_EQ(SerializeHive(reread.hive), SerializeHive(edited)) << c.name;
    }
}

// The third line names "a", which is the same value as "A", so the data becomes 3 while the
// position before B and the capital letter remain.
TEST(HiveFormatTest, AValueSetAgainKeepsItsPlaceAndFirstSpelling) {
    const ParsedHive parsed =
        ParseHive("REGEDIT4\n[K]\n\"A\"=\"1\"\n\"B\"=\"2\"\n\"a\"=\"3\"\n");
    EXPECT_EQ(SerializeHive(parsed.hive), "REGEDIT4\n\n[K]\n\"A\"=\"3\"\n\"B\"=\"2\"\n");
    Hive hive = parsed.hive;
    EXPECT_TRUE(hive.DeleteValue("k", "A"));
    EXPECT_EQ(hive.FindValue("K", "A"), nullptr);
    ASSERT_NE(hive.FindValue("K", "b"), nullptr);  // found again after the delete moved it
    EXPECT_EQ(hive.FindValue("K", "b")->data, "2");
    // Deleting the key takes its values along, and the key set afterwards starts from a clean
    // section list: only [L] is written.
    EXPECT_TRUE(hive.DeleteKey("K"));
    EXPECT_EQ(hive.FindValue("K", "b"), nullptr);
    hive.SetText("L", "C", "4");
    EXPECT_EQ(SerializeHive(hive), "REGEDIT4\n\n[L]\n\"C\"=\"4\"\n");
}

// In each case A must be read and B must not. B is either broken itself, stands before any key, or
// follows a section line that was not closed, in which case it must not end up in K. The last text
// is built with an explicit length because it contains a zero byte.
TEST(HiveFormatTest, DamagedTextIsNotIntactButKeepsWhatIsLegible) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no header", "[K]\n\"A\"=\"1\"\n"},
        {"value before any key", "REGEDIT4\n\"B\"=\"2\"\n[K]\n\"A\"=\"1\"\n"},
        {"unterminated string", "REGEDIT4\n[K]\n\"A\"=\"1\"\n\"B\"=\"2\n"},
        {"text after the string", "REGEDIT4\n[K]\n\"A\"=\"1\"\n\"B\"=\"2\"x\n"},
        {"stray line", "REGEDIT4\n[K]\n\"A\"=\"1\"\ngarbage\n"},
        {"unclosed section", "REGEDIT4\n[K]\n\"A\"=\"1\"\n[L\n\"B\"=\"2\"\n"},
        {"binary junk", "REGEDIT4\n[K]\n\"A\"=\"1\"\n" + std::string("\x01\x02\0\x03", 4)},
    };
    for (const auto& c : cases) {
        const ParsedHive parsed = ParseHive(c.text);
        EXPECT_FALSE(parsed.intact) << c.name;
        const HiveValue* a = parsed.hive.FindValue("K", "A");
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->data, "1") << c.name;
        EXPECT_EQ(parsed.hive.FindValue("K", "B"), nullptr) << c.name;
    }
}

// A byte order mark, CRLF line ends, blank lines and comments do not count as damage. The second
// "A" replaces the first, and [k] continues [K], which is why one key is expected.
TEST(HiveFormatTest, AcceptsTheCommonVariationsOfHandEditedFiles) {
    const std::string text =
        "\xEF\xBB\xBFREGEDIT4\r\n\r\n; a "
        "comment\r\n[K]\r\n\"A\"=\"1\"\r\n\"A\"=\"2\"\r\n[k]\r\n\"B\"=\"3\"\r\n";
    const ParsedHive parsed = ParseHive(text);
    EXPECT_TRUE(parsed.intact);
    ASSERT_EQ(parsed.hive.Keys().size(), 1u);
    ASSERT_NE(parsed.hive.FindValue("K", "A"), nullptr);
    EXPECT_EQ(parsed.hive.FindValue("K", "A")->data, "2");
    EXPECT_NE(parsed.hive.FindValue("K", "B"), nullptr);
    // An empty file has no header either, yet it counts as an intact, empty hive.
    EXPECT_TRUE(ParseHive("").intact);
}

// Only the deepest key was added, but its parents exist through it. The comparison goes by whole
// path parts, so "Layer" is not found merely because "Layermix" starts with it.
TEST(HiveFormatTest, KeyExistsForAnyKeyThatHasASectionBelowIt) {
    Hive hive;
    hive.AddKey("Software\\Orvalle Software\\Layermix\\Settings");
    EXPECT_TRUE(hive.KeyExists("Software\\Orvalle Software\\Layermix"));
    EXPECT_TRUE(hive.KeyExists("software\\orvalle software\\layermix\\settings"));
    EXPECT_FALSE(hive.KeyExists("Software\\Orvalle Software\\Layer"));
    EXPECT_FALSE(hive.KeyExists("Software\\Orvalle Software\\Layermix\\Settings\\More"));
}

// A path must not be empty, must not have an empty part (a leading, trailing or doubled
// backslash), and must not contain a line end, which would break the section line. Other
// punctuation, such as the final colon below, is allowed.
TEST(HiveFormatTest, RejectsKeyPathsThatCouldNotBeReadBack) {
    for (const char* path : {"", "A\nB", "\\A", "A\\", "A\\\\B", "A\rB"}) {
        EXPECT_FALSE(IsValidKeyPath(path)) << path;
    }
    EXPECT_TRUE(IsValidKeyPath("Software\\Orvalle Software\\Tactivo\\SoundSchemeListWindow:"));
}

}  // namespace
}  // namespace tactivo
