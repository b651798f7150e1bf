/*
 * Checks the rules that names and folder paths must meet before they become part of a path, and
 * how a child path is joined.
 */
#include <gtest/gtest.h>

#include <string>

#include "soundlibrary/library_names.h"

namespace tactivo {
namespace {

// Separators and control characters are refused anywhere in a name, but dots only when they are
// the whole name, so "..hidden" passes.
TEST(LibraryNames, RefuseAnythingThatCouldLeaveItsFolder) {
    using namespace std::string_literals;
    const struct {
        // The s suffix on the entry with an embedded null keeps its full length. A bare literal
        // would end at the null and hide it.
        std::u16string name;
        bool safe;
    } cases[] = {
        {u"Kick 1", true},
        {u"caf\u00E9 & co.", true},
        {u"..hidden", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"/etc/passwd", false},
        {u"nul\0byte"s, false},
        {u"tab\there", false},
        {u"del\x7F", false},
        {u"c1\u0085", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(IsSafeLibraryName(c.name), c.safe);
    }
}

// The empty path is accepted as well. Otherwise each part must pass as a name, so doubled, leading
// or trailing slashes fail through their empty part.
TEST(LibraryNames, FolderPathsHoldOneToThreeSafeNames) {
    const struct {
        std::u16string folder;
        bool safe;
    } cases[] = {
        {u"", true},
        {u"music", true},
        {u"music/classic", true},
        {u"a/b/c", true},
        {u"a/b/c/d", false},
        {u"../../x", false},
        {u"a//b", false},
        {u"/a", false},
        {u"a/", false},
        {u"a/./b", false},
        {u"a\\b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder.begin(), c.folder.end()));
        EXPECT_EQ(IsSafeFolderPath(c.folder), c.safe);
    }
}

TEST(LibraryNames, ChildPathsJoinWithOneSlash) {
    // An empty parent adds no slash, since "/music" would be refused as a folder path.
    EXPECT_EQ(ChildFolderPath(u"", u"music"), u"music");
    EXPECT_EQ(ChildFolderPath(u"music", u"classic"), u"music/classic");
}

}  // namespace
}  // namespace tactivo
