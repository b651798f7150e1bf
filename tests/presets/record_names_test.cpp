/*
 * Tests the naming rules for records: trimming, comparison that folds A to Z, list order and the
 * search for a record by its name. The first three work on bare strings. The search gets its
 * folder as an argument, so it runs on record files in a temporary folder.
 */
#include "presets/record_names.h"

#include <gtest/gtest.h>

#include "settings/record_file.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

TEST(TrimSpacesTest, RemovesOnlyOuterSpaceCharacters) {
    // Only the plain space is removed: a tab and a no-break space stay, even at the ends.
    struct Case {
        std::u16string_view typed;
        std::u16string_view trimmed;
    } cases[] = {
        {u"  Waltz  ", u"Waltz"},    {u"Slow waltz", u"Slow waltz"}, {u"   ", u""},
        {u"", u""},                  {u"\tWaltz ", u"\tWaltz"},      {u" Waltz\u00A0", u"Waltz\u00A0"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimSpaces(c.typed), c.trimmed);
}

TEST(SameRecordNameTest, FoldsOnlyTheLettersAToZ) {
    struct Case {
        std::u16string_view a;
        std::u16string_view b;
        bool same;
    } cases[] = {
        {u"Waltz", u"WALTZ", true},     {u"rock", u"Rock", true},
        {u"W\u00E4ltz", u"W\u00C4LTZ", false},  // a-umlaut is not folded
        {u"Waltz", u"Waltz ", false},   {u"[a]", u"{a}", false},  // neighbours of the letters
        {u"@", u"`", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameRecordName(c.a, c.b), c.same);
        // Tried both ways round, since folding just one of the arguments could pass in one
        // direction.
        EXPECT_EQ(SameRecordName(c.b, c.a), c.same);
    }
}

TEST(ListedBeforeTest, OrdersByFoldedNameThenRecordNumber) {
    EXPECT_TRUE(ListedBefore(u"apple", u"9", u"Banana", u"1"));
    EXPECT_FALSE(ListedBefore(u"Banana", u"1", u"apple", u"9"));
    // The folded names are equal, so the record names decide, compared as numbers: 2 comes before
    // 10, although "10" sorts first as text.
    EXPECT_TRUE(ListedBefore(u"Rock", u"2", u"ROCK", u"10"));
    EXPECT_FALSE(ListedBefore(u"Rock", u"10", u"ROCK", u"2"));
}

class FindRecordByNameTest : public testing::Test {
protected:
    void Store(std::u16string_view recordName, std::u16string_view name) {
        RecordFile record;
        record.OpenOrCreate(dir.path(), recordName);
        record.SetText(kRecordNameKey, name);
        record.Close();
    }
    test::TempDir dir;
};

TEST_F(FindRecordByNameTest, OpensTheRecordWhoseNameMatchesInAnyCapitals) {
    Store(u"1", u"Slow waltz");
    Store(u"2", u"Rock");
    RecordFile found;
    ASSERT_TRUE(FindRecordByName(dir.path(), u"ROCK", found));
    EXPECT_EQ(found.Name(), u"2");
    EXPECT_EQ(found.GetText(kRecordNameKey), u"Rock");
}

TEST_F(FindRecordByNameTest, LeavesTheRecordUnboundWhenNoneMatches) {
    Store(u"1", u"Rock");
    RecordFile found;
    // Bound to an existing record first, to show that a failed search lets go of it. The search
    // does not trim, so "Rock " misses "Rock", and a missing folder counts as no match.
    found.OpenOrCreate(dir.path(), u"1");
    EXPECT_FALSE(FindRecordByName(dir.path(), u"Rock ", found));
    EXPECT_FALSE(found.IsBound());
    EXPECT_FALSE(FindRecordByName(dir.path() / "missing", u"Rock", found));
    EXPECT_FALSE(found.IsBound());
}

}  // namespace
}  // namespace tactivo
