/*
 * Follows setlists, ordered entries that each name a preset or a map and say when to go on, from
 * typed text to the stored record and back. SaveSetlist and RenameSetlist write them, FindSetlist
 * and ListSetlists read them, and the file text is compared where the format matters. An entry
 * holds just a name or a path, so SetlistEntryPresent has to look whether its target still exists.
 * ParseSetlistEntryText and SetlistEntryText convert between an entry and what the user types.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_encoding.h"
#include "presets/preset_rules.h"
#include "presets/setlist_record.h"
#include "presets/setlist_rules.h"
#include "settings/record_file.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"
#include "support/preset_rhythm.h"
#include "support/full_disk.h"

namespace tactivo {
namespace {

using test::PresetRhythm;

namespace fs = std::filesystem;
using Kind = SetlistEntry::Kind;
using Advance = SetlistEntry::Advance;

class SetlistTest : public testing::Test {
protected:
    test::FreshSettingsFolders folders;
};

TEST_F(SetlistTest, ASavedSetlistReadsBackInOrderWithItsRules) {
    // One entry for each way of going on; they are stored as 16, "end" and an empty value. The
    // map's path contains a space, "&" and "=", which must be escaped, since the last two separate
    // the keys and values of a record.
    const std::vector<SetlistEntry> entries = {
        {Kind::kPreset, u"Blue Bossa", Advance::kBars, 16},
        {Kind::kMap, u"/songs/a & b=c.map", Advance::kEnd, 0},
        {Kind::kPreset, u"Ballad", Advance::kKey, 0},
    };
    const SaveResult saved = SaveSetlist(u"", u"  Friday  ", entries);
    ASSERT_TRUE(saved.Accepted());
    EXPECT_EQ(saved.recordName, u"1");
    EXPECT_EQ(test::ReadFileText(SetlistFolder() / "1.dat"),
              "Name=Friday&Entries=3&Entry1Kind=preset&Entry1=Blue%20Bossa&Entry1Advance=16"
              "&Entry2Kind=map&Entry2=%2Fsongs%2Fa%20%26%20b%3Dc.map&Entry2Advance=end"
              "&Entry3Kind=preset&Entry3=Ballad&Entry3Advance=");

    // The name asked for is trimmed and folded before the comparison, while the name returned
    // keeps the spelling it was saved with.
    const std::optional<SetlistSummary> found = FindSetlist(u"FRIDAY ");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, u"Friday");
    EXPECT_EQ(found->entries, entries);

    // Fewer entries later: those past the count are never read again.
    ASSERT_TRUE(SaveSetlist(u"Friday", u"Friday", {entries[2]}).Accepted());
    EXPECT_EQ(FindSetlist(u"Friday")->entries, std::vector<SetlistEntry>{entries[2]});
}

TEST_F(SetlistTest, NamesAreRequiredAndUniqueAndARenameKeepsTheEntries) {
    const std::vector<SetlistEntry> one = {{Kind::kPreset, u"Waltz", Advance::kKey, 0}};
    ASSERT_TRUE(SaveSetlist(u"", u"Friday", one).Accepted());
    ASSERT_TRUE(SaveSetlist(u"", u"Saturday", {}).Accepted());
    // No value in refusal means that the save must go through. The last row gives a setlist its
    // own name in other capitals, which is not a clash.
    struct Case {
        std::u16string_view oldName, name;
        std::optional<std::u16string_view> refusal;
    } cases[] = {
        {u"", u"   ", kSetlistNameMissing},
        {u"", u"friday", kSetlistNameTaken},
        {u"Saturday", u"FRIDAY", kSetlistNameTaken},
        {u"Saturday", u"saturday", std::nullopt},
    };
    for (const Case& c : cases) {
        const SaveResult saved = SaveSetlist(c.oldName, c.name, {});
        // Reduces the refusal to its message, so a missing refusal, an unexpected one and a wrong
        // text all fail in one comparison.
        EXPECT_EQ(saved.refusal ? std::optional(saved.refusal->message) : std::nullopt, c.refusal)
            << Utf8FromUtf16(c.name);
    }
    EXPECT_EQ(RenameSetlist(u"friday", u"saturday").refusal->message, kSetlistNameTaken);
    ASSERT_TRUE(RenameSetlist(u"friday", u"Gig").Accepted());
    const std::vector<SetlistSummary> all = ListSetlists();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, u"Gig");
    // RenameSetlist is given no entries, so the ones saved under "Friday" have to stay in the
    // record.
    EXPECT_EQ(all[0].entries, one);
    EXPECT_EQ(all[1].name, u"saturday");
    // Nothing bears the old name, and the empty record name reports that no setlist was written.
    EXPECT_TRUE(RenameSetlist(u"gone", u"Other").recordName.empty());
}

TEST_F(SetlistTest, AFullDiskLeavesTheSetlistAsItWas) {
    ASSERT_TRUE(SaveSetlist(u"", u"Friday", {{Kind::kPreset, u"Waltz", Advance::kKey, 0}}).Accepted());
    const std::string before = test::ReadFileText(SetlistFolder() / "1.dat");
    {
        test::ScopedFullDisk full(5);
        const SaveResult saved =
            SaveSetlist(u"Friday", u"Friday", {{Kind::kMap, u"/a.map", Advance::kEnd, 0}});
        EXPECT_TRUE(saved.Accepted());
        EXPECT_TRUE(saved.recordName.empty());
    }
    EXPECT_EQ(test::ReadFileText(SetlistFolder() / "1.dat"), before);
}

TEST_F(SetlistTest, AnEntryWhosePresetOrMapHasGoneIsMissing) {
    ASSERT_TRUE(SavePreset(u"", PresetEntry{u"Waltz", PresetRhythm(90, 2)}).Accepted());
    const fs::path map = folders.root / "song.map";
    test::WriteFileText(map, "8 120\n");
    // Written in other capitals than the stored preset, because an entry finds its preset by the
    // folded name.
    const SetlistEntry waltz{Kind::kPreset, u"WALTZ", Advance::kKey, 0};
    const SetlistEntry song{Kind::kMap, Utf16FromPath(map), Advance::kEnd, 0};
    EXPECT_TRUE(SetlistEntryPresent(waltz));
    EXPECT_TRUE(SetlistEntryPresent(song));
    fs::remove(map);
    RecordFile::Delete(PresetFolder(), u"1");
    EXPECT_FALSE(SetlistEntryPresent(waltz));
    EXPECT_FALSE(SetlistEntryPresent(song));
    // The folder does exist, so being there is not enough: the path of a map must not lead to a
    // directory.
    EXPECT_FALSE(SetlistEntryPresent({Kind::kMap, Utf16FromPath(folders.root.path()), Advance::kKey, 0}));
}

TEST_F(SetlistTest, HandEditedRecordsReadAsFarAsTheyMakeSense) {
    test::WriteFileText(SetlistFolder() / "7.dat",
                        "Name=Edited&Entries=3&Entry1=Waltz&Entry1Advance=soon&Entry2Kind=map"
                        "&Entry2=%2Fx.map&Entry2Advance=0");
    const std::optional<SetlistSummary> found = FindSetlist(u"edited");
    ASSERT_TRUE(found);
    // Three entries are counted, so three come back. The first has no kind and reads as a preset,
    // and the third has no keys at all and becomes a preset with an empty name. The rules "soon",
    // "0" and a missing one all fall back to kKey.
    const std::vector<SetlistEntry> expected = {
        {Kind::kPreset, u"Waltz", Advance::kKey, 0},
        {Kind::kMap, u"/x.map", Advance::kKey, 0},
        {Kind::kPreset, u"", Advance::kKey, 0},
    };
    EXPECT_EQ(found->entries, expected);
}

TEST_F(SetlistTest, EntriesAreTypedAsANameOrAMapWithAnOptionalRule) {
    struct Case {
        const char16_t* text;
        std::optional<SetlistEntry> entry;
        const char* error;
    } cases[] = {
        {u"Blue Bossa", SetlistEntry{Kind::kPreset, u"Blue Bossa", Advance::kKey, 0}, ""},
        {u" Blue Bossa @8", SetlistEntry{Kind::kPreset, u"Blue Bossa", Advance::kBars, 8}, ""},
        {u"Take 5@home", SetlistEntry{Kind::kPreset, u"Take 5@home", Advance::kKey, 0}, ""},
        {u"map:/s/song.map@end", SetlistEntry{Kind::kMap, u"/s/song.map", Advance::kEnd, 0}, ""},
        {u"map:song@2.map@9999", SetlistEntry{Kind::kMap, u"song@2.map", Advance::kBars, 9999}, ""},
        {u"Waltz@0", std::nullopt, "an entry goes on after 1 to 9999 bars, not '@0'"},
        {u"Waltz@10000", std::nullopt, "an entry goes on after 1 to 9999 bars, not '@10000'"},
        {u"Waltz@end", std::nullopt, "@end is for a map, which has an end; a preset goes on after @N bars"},
        {u"map:", std::nullopt, "map: needs the path of a tempo map"},
        {u"map:@end", std::nullopt, "map: needs the path of a tempo map"},
        {u"  @4", std::nullopt, "an entry needs a preset name or map:PATH"},
    };
    for (const Case& c : cases) {
        const SetlistEntryParse parsed = ParseSetlistEntryText(c.text);
        EXPECT_EQ(parsed.entry, c.entry) << Utf8FromUtf16(c.text);
        EXPECT_EQ(parsed.error, c.error) << Utf8FromUtf16(c.text);
        // What is shown reads back as the same entry.
        if (parsed.entry) {
            EXPECT_EQ(ParseSetlistEntryText(SetlistEntryText(*parsed.entry)).entry, parsed.entry);
        }
    }
}

}  // namespace
}  // namespace tactivo
