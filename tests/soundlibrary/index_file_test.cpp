/*
 * Checks the two stages of reading an index: splitting raw bytes into UTF-16 lines, then sorting
 * one line into folder or sound and taking it apart. Splitting limits a line first in bytes and
 * then in characters. Parsing gets a single line whose end is already removed. Most tests run
 * through a table, with SCOPED_TRACE naming the case that failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soundlibrary/index_file.h"

namespace tactivo {
namespace {

struct SplitCase {
    const char* what;
    std::string bytes;
    std::vector<std::u16string> lines;
};

// Two different end characters in a row form one end, while the same one twice makes two. Pairs
// are taken from the left, so CR LF CR LF is two ends with one empty line between them. An end at
// the very end of the bytes starts no further line.
TEST(IndexLines, EndAtCarriageReturnsLineFeedsAndEitherPairOfThem) {
    const SplitCase cases[] = {
        {"line feeds", "a\nb\n", {u"a", u"b"}},
        {"carriage returns", "a\rb", {u"a", u"b"}},
        {"CR LF is one end", "a\r\nb\r\n", {u"a", u"b"}},
        {"LF CR is one end", "a\n\rb", {u"a", u"b"}},
        {"two CRs are two ends", "a\r\rb", {u"a", u"", u"b"}},
        {"CR LF CR LF leaves an empty line", "a\r\n\r\nb", {u"a", u"", u"b"}},
        {"last line without an end", "a\nlast", {u"a", u"last"}},
        {"empty file", "", {}},
        {"UTF-8 becomes UTF-16", "caf\xC3\xA9\n", {u"caf\u00E9"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitIndexLines(c.bytes), c.lines);
    }
}

TEST(IndexLines, KeepAtMost259CharactersOfALine) {
    const std::string longLine(400, 'x');
    // What exceeds the limit is dropped, not carried over: of 400 characters 259 stay, and the
    // next line still begins with its own text.
    const auto lines = SplitIndexLines(longLine + "\nnext");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::u16string(kIndexTextMaxChars, u'x'));
    EXPECT_EQ(lines[1], u"next");
}

TEST(IndexLines, DropTheBytesOfALinePast1039) {
    // Bytes that are not UTF-8 each become one U+FFFD, so the byte limit shows through the
    // character limit only when counted after it: 1039 bytes are kept, 259 characters remain.
    const std::string line(1100, '\xFF');
    const auto lines = SplitIndexLines(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::u16string(kIndexTextMaxChars, u'\uFFFD'));
}

// The last component is what follows the last slash or backslash. It loses one extension and must
// then be exactly "index". The folder name keeps inner separators, so "music/classic/index.csv"
// gives "music/classic".
TEST(IndexLine, IsAFolderLineWhenItsLastComponentIsIndex) {
    using Kind = IndexEntry::Kind;
    const struct {
        std::u16string line;
        Kind kind;
        std::u16string folder;  // of a folder line: the text before the last separator
    } cases[] = {
        {u"drums/index.csv", Kind::kFolder, u"drums"},
        {u"music\\index.csv", Kind::kFolder, u"music"},
        {u"music/classic/index.csv", Kind::kFolder, u"music/classic"},
        {u"drums/index", Kind::kFolder, u"drums"},
        {u"index.csv", Kind::kFolder, u""},
        {u"drums/index.txt.csv", Kind::kSound, u""},  // "index.txt" is not "index"
        {u"drums/indexes.csv", Kind::kSound, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        const IndexEntry entry = ParseIndexLine(c.line);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.folderName, c.folder);
    }
}

// Commas separate the fields. Missing ones stay empty and those after the fifth are dropped, so
// "a,b,c,d,e,f,g" ends with "e" as publisher.
TEST(IndexLine, SoundLinesGiveFiveFields) {
    const struct {
        std::u16string line;
        SoundFields fields;
    } cases[] = {
        {u"Kick 1,0:00.4,0.1,Someone,Some Label",
         {u"Kick 1", u"0:00.4", u"0.1", u"Someone", u"Some Label"}},
        {u"Snare,0:00.2", {u"Snare", u"0:00.2", u"", u"", u""}},
        {u"Tom", {u"Tom", u"", u"", u"", u""}},
        {u"a,b,c,d,e,f,g", {u"a", u"b", u"c", u"d", u"e"}},
        {u",,,,", {u"", u"", u"", u"", u""}},
        {u"indexes.csv", {u"indexes.csv", u"", u"", u"", u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        const IndexEntry entry = ParseIndexLine(c.line);
        ASSERT_EQ(entry.kind, IndexEntry::Kind::kSound);
        EXPECT_EQ(entry.sound.name, c.fields.name);
        EXPECT_EQ(entry.sound.length, c.fields.length);
        EXPECT_EQ(entry.sound.sizeMb, c.fields.sizeMb);
        EXPECT_EQ(entry.sound.composer, c.fields.composer);
        EXPECT_EQ(entry.sound.publisher, c.fields.publisher);
    }
}

}  // namespace
}  // namespace tactivo
