/*
 * Saves, changes, lists and applies presets on real record files in settings folders made anew for
 * each test. SavePreset is the main way in: an empty first argument makes a new preset, and a name
 * changes the preset that bears it. Its result keeps two outcomes apart, a refusal by the rules
 * and an accepted entry that was not written, which shows as an empty recordName. The tests then
 * look at the stored text itself or read it back through ReadPresetToApply and ListPresets.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "engine/rhythm_tables.h"
#include "presets/preset_record.h"
#include "presets/preset_rules.h"
#include "presets/record_names.h"
#include "settings/record_file.h"
#include "settings/scoped_folders.h"
#include "base/text_encoding.h"
#include "support/file_text.h"
#include "support/full_disk.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// A directory is iterated in no fixed order; the set sorts the names, so a test can compare them
// with a literal list.
std::set<std::string> PresetFiles() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(PresetFolder()))
        names.insert(entry.path().filename().string());
    return names;
}

// The defaults pass the preset rules, so a test spells out only the values it is about.
PresetEntry Entry(std::u16string_view name, std::int32_t tempo = 120, std::int32_t measure = 2,
                  std::int32_t subdivision = 1) {
    return PresetEntry{name, PresetValues{tempo, measure, subdivision}};
}

// Goes to the record file directly, so the answer does not depend on the listing code under test.
std::u16string StoredName(std::u16string_view recordName) {
    RecordFile record;
    record.Open(PresetFolder(), recordName);
    return record.GetText(kRecordNameKey);
}

class PresetTest : public testing::Test {
protected:
    // Built before each test body and destroyed after it. The record names "1" and "2" that the
    // tests expect rely on starting without presets.
    test::FreshSettingsFolders folders;
};

TEST_F(PresetTest, FirstPresetIsFileOneWithItsKeysInDialogOrder) {
    const SaveResult saved = SavePreset(u"", Entry(u"  Slow waltz ", 66, 1, 0));
    ASSERT_TRUE(saved.Accepted());
    EXPECT_EQ(saved.recordName, u"1");
    // The outer spaces are gone and the inner one is stored as %20. Comparing the whole text also
    // pins the order of the keys and shows that an index of 0 is written out.
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"),
              "Name=Slow%20waltz&MeasureIndex=1&Tempo=66&Subdiv=0");
}

TEST_F(PresetTest, NumberOneIsTakenAgainAfterItsFileWasDeleted) {
    EXPECT_EQ(SavePreset(u"", Entry(u"First")).recordName, u"1");
    EXPECT_EQ(SavePreset(u"", Entry(u"Second")).recordName, u"2");
    // Record 2 stays, so the numbers now have a gap. The next new preset must fill it with 1
    // instead of going on to 3.
    ASSERT_TRUE(RecordFile::Delete(PresetFolder(), u"1"));
    EXPECT_EQ(SavePreset(u"", Entry(u"Third")).recordName, u"1");
    EXPECT_EQ(StoredName(u"1"), u"Third");
}

TEST_F(PresetTest, AFullDiskGivesItsReasonAndLeavesNoFile) {
    ASSERT_EQ(SavePreset(u"", Entry(u"First")).recordName, u"1");
    // The empty name tries to add a preset and "First" tries to change the stored one, so both
    // ways of writing meet the full disk.
    for (const std::u16string_view old : {u"", u"First"}) {
        SCOPED_TRACE(Utf8FromUtf16(old));
        // Lives for one round of the loop, so the last save of this test finds room again.
        test::ScopedFullDisk full;
        const SaveResult saved = SavePreset(old, Entry(u"Second"));
        // Accepted means only that the rules had no objection. The empty recordName tells that
        // nothing was stored, and error holds the reason.
        EXPECT_TRUE(saved.Accepted());
        EXPECT_TRUE(saved.recordName.empty());
        EXPECT_EQ(saved.error, ENOSPC);
    }
    EXPECT_EQ(PresetFiles(), std::set<std::string>{"1.dat"});
    EXPECT_EQ(StoredName(u"1"), u"First");
    EXPECT_EQ(SavePreset(u"", Entry(u"Second")).error, 0);
}

TEST_F(PresetTest, NameIsRequiredAfterTrimming) {
    for (std::u16string_view name : {u"", u"   "}) {
        const SaveResult saved = SavePreset(u"", Entry(name));
        ASSERT_FALSE(saved.Accepted());
        EXPECT_EQ(saved.refusal->field, EntryField::kName);
        EXPECT_EQ(saved.refusal->message, kPresetNameMissing);
    }
    EXPECT_TRUE(PresetFiles().empty());
}

TEST_F(PresetTest, NewNameMayNotRepeatAnotherInOtherCapitalsOfAToZ) {
    ASSERT_TRUE(SavePreset(u"", Entry(u"Waltz")).Accepted());
    ASSERT_TRUE(SavePreset(u"", Entry(u"W\u00C4LTZ")).Accepted());

    const SaveResult again = SavePreset(u"", Entry(u" WALTZ"));
    ASSERT_FALSE(again.Accepted());
    EXPECT_EQ(again.refusal->field, EntryField::kName);
    EXPECT_EQ(again.refusal->message, kPresetNameTaken);

    // Only A to Z are folded, so the small and the capital a-umlaut remain different letters and
    // this is a third name.
    EXPECT_TRUE(SavePreset(u"", Entry(u"W\u00E4ltz")).Accepted());
    EXPECT_EQ(PresetFiles(), (std::set<std::string>{"1.dat", "2.dat", "3.dat"}));
}

TEST_F(PresetTest, TempoOutsideTheRangeIsRefusedAndLeavesNoFile) {
    // 10 and 280 are the ends of the accepted range, 9 and 281 their refused neighbours. An empty
    // field or one with letters has no refusal of its own: TempoFromField must turn it into a
    // number outside the range.
    struct Case {
        std::u16string_view field;
        bool accepted;
    } cases[] = {{u"9", false}, {u"281", false}, {u"", false}, {u"abc", false},
                 {u"10", true}, {u"280", true}};
    for (const auto& c : cases) {
        const SaveResult saved = SavePreset(u"", Entry(u"Edge", TempoFromField(c.field)));
        EXPECT_EQ(saved.Accepted(), c.accepted) << "tempo field '" << Utf8FromUtf16(c.field) << "'";
        if (!c.accepted) {
            ASSERT_TRUE(saved.refusal);
            EXPECT_EQ(saved.refusal->field, EntryField::kTempo);
            EXPECT_EQ(saved.refusal->message, kPresetTempoOutOfRange);
            EXPECT_TRUE(PresetFiles().empty());
        } else {
            // The next accepted row uses the name "Edge" again and would be refused as a repeat if
            // this record stayed.
            ASSERT_TRUE(RecordFile::Delete(PresetFolder(), saved.recordName));
        }
    }
}

TEST_F(PresetTest, ChangingToOtherCapitalsRewritesTheSameFile) {
    ASSERT_EQ(SavePreset(u"", Entry(u"Waltz", 90, 2, 0)).recordName, u"1");
    ASSERT_EQ(SavePreset(u"", Entry(u"Rock", 120, 3, 1)).recordName, u"2");

    // Under folding the new name equals the old one. A preset does not count as a repeat of
    // itself, so the change is accepted and goes to file 1.
    const SaveResult changed = SavePreset(u"Waltz", Entry(u"waltz", 84, 2, 2));
    ASSERT_TRUE(changed.Accepted());
    EXPECT_EQ(changed.recordName, u"1");
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"),
              "Name=waltz&MeasureIndex=2&Tempo=84&Subdiv=2");
    EXPECT_EQ(PresetFiles(), (std::set<std::string>{"1.dat", "2.dat"}));
}

TEST_F(PresetTest, ChangingToAnotherPresetsNameIsRefused) {
    SavePreset(u"", Entry(u"Waltz"));
    SavePreset(u"", Entry(u"Rock"));
    // Kept whole, so the comparison after the refusal covers the values as well as the name.
    const std::string before = test::ReadFileText(PresetFolder() / "1.dat");

    const SaveResult changed = SavePreset(u"Waltz", Entry(u"ROCK"));
    ASSERT_FALSE(changed.Accepted());
    EXPECT_EQ(changed.refusal->message, kPresetNameTaken);
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"), before);
}

TEST_F(PresetTest, ChangingAPresetThatWentMeanwhileWritesNothing) {
    SavePreset(u"", Entry(u"Waltz"));
    ASSERT_TRUE(RecordFile::Delete(PresetFolder(), u"1"));
    // The rules accept the entry, but the old name no longer leads to a record. The change must
    // not turn into a new preset, so no file may appear.
    const SaveResult changed = SavePreset(u"Waltz", Entry(u"Waltz again"));
    EXPECT_TRUE(changed.Accepted());
    EXPECT_EQ(changed.recordName, u"");
    EXPECT_TRUE(PresetFiles().empty());
}

TEST_F(PresetTest, RenamingKeepsTheRecordNameAndOtherKeys) {
    SavePreset(u"", Entry(u"Waltz"));
    {
        // The block ends this record's life before SavePreset works on the same file.
        RecordFile record;
        record.Open(PresetFolder(), u"1");
        record.SetText(u"Colour", u"blue");  // written by a later version
    }
    ASSERT_EQ(SavePreset(u"Waltz", Entry(u"Slow waltz")).recordName, u"1");
    RecordFile record;
    ASSERT_TRUE(record.Open(PresetFolder(), u"1"));
    EXPECT_EQ(record.GetText(kRecordNameKey), u"Slow waltz");
    // A change sets the preset's own keys in the existing record instead of writing a new one, so
    // a key it does not know survives.
    EXPECT_EQ(record.GetText(u"Colour"), u"blue");
}

TEST_F(PresetTest, ApplyingReadsDefaultsAndKeepsIndexesInsideTheTables) {
    // An empty optional stands for an index outside its table: measures run from 0 to 11 and
    // subdivisions from 0 to 7, so 12, 8 and negative values give none. A missing key is another
    // matter and reads as index 0, or as tempo 100. The tempo is not limited here: 300 comes
    // through, although saving would refuse it.
    struct Case {
        const char* content;
        std::int32_t tempo;
        std::optional<std::int32_t> measure;
        std::optional<std::int32_t> subdivision;
    } cases[] = {
        {"Name=A&MeasureIndex=5&Subdiv=3", 100, 5, 3},
        {"Name=B", 100, 0, 0},
        {"Name=C&MeasureIndex=12&Tempo=66&Subdiv=8", 66, std::nullopt, std::nullopt},
        {"Name=D&MeasureIndex=-1&Tempo=300&Subdiv=-2", 300, std::nullopt, std::nullopt},
        {"Name=E&MeasureIndex=11&Tempo=10&Subdiv=7", 10, 11, 7},
    };
    for (const auto& c : cases) {
        test::WriteFileText(PresetFolder() / "7.dat", c.content);
        const PresetToApply apply = ReadPresetToApply(u"7");
        EXPECT_EQ(apply.tempo, c.tempo) << c.content;
        EXPECT_EQ(apply.measureIndex, c.measure) << c.content;
        EXPECT_EQ(apply.subdivisionIndex, c.subdivision) << c.content;
    }
    // There is no file 8.dat, and the result is the same as for a record that holds only a name.
    const PresetToApply missing = ReadPresetToApply(u"8");
    EXPECT_EQ(missing.tempo, 100);
    EXPECT_EQ(missing.measureIndex, 0);
    EXPECT_EQ(missing.subdivisionIndex, 0);
}

TEST_F(PresetTest, ListIsInNameOrderFoldingAToZ) {
    SavePreset(u"", Entry(u"rock", 120, 3, 0));
    SavePreset(u"", Entry(u"Ballad", 60, 2, 1));
    SavePreset(u"", Entry(u"Samba", 100, 1, 3));
    const std::vector<PresetSummary> presets = ListPresets();
    ASSERT_EQ(presets.size(), 3u);
    // Saved second but listed first. Without folding, "rock" would come after "Samba", because
    // small letters have higher codes than capitals.
    EXPECT_EQ(presets[0].name, u"Ballad");
    EXPECT_EQ(presets[0].recordName, u"2");
    EXPECT_EQ(presets[0].values.tempo, 60);
    EXPECT_EQ(presets[1].name, u"rock");
    EXPECT_EQ(presets[2].name, u"Samba");
    EXPECT_EQ(presets[2].values.subdivisionIndex, 3);
}

// Fields not set here keep the defaults of PracticeSetup. Two of them show in the summary expected
// below, as "+5/4" and "2 on 2 off", so changing those defaults changes that text.
PracticeSetup SomePractice() {
    PracticeSetup p;
    p.countInBars = 1;
    p.rampOn = true;
    p.rampTo = 120;
    p.gapOn = true;
    p.pattern = u"X.xX";
    p.polyClicks = 3;
    p.polySound = u"/tmp/wood block.wav";
    p.polyLevelDb = -4;
    return p;
}

TEST_F(PresetTest, APracticeFollowsTheFourKeysAndComesBackWhole) {
    PresetEntry entry = Entry(u"Drill", 80, 3, 0);
    entry.values.practice = SomePractice();
    const SaveResult saved = SavePreset(u"", entry);
    ASSERT_TRUE(saved.Accepted());
    const std::string text = test::ReadFileText(PresetFolder() / (Utf8FromUtf16(saved.recordName) + ".dat"));
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the order of the practice keys after it open.
    EXPECT_EQ(text.rfind("Name=Drill&MeasureIndex=3&Tempo=80&Subdiv=0&Practice=1&", 0), 0u) << text;

    const PresetToApply apply = ReadPresetToApply(saved.recordName);
    ASSERT_TRUE(apply.practice);
    EXPECT_EQ(*apply.practice, SomePractice());
    // The 80 is the preset's own tempo and the 120 is rampTo, which is why the summary needs all
    // the values and not the practice alone.
    EXPECT_EQ(Utf8FromUtf16(PresetPracticeSummary(entry.values)),
              "count-in 1 \u00b7 80\u2192120 +5/4 \u00b7 2 on 2 off \u00b7 X.xX \u00b7 3:4");
}

TEST_F(PresetTest, ARecordOfAnEarlierVersionOrOneSavedWithoutPracticeHoldsNone) {
    // Only the four original keys, as earlier versions wrote them.
    fs::create_directories(PresetFolder());
    test::WriteFileText(PresetFolder() / "7.dat", "Name=Old&MeasureIndex=2&Tempo=66&Subdiv=1");
    const PresetToApply old = ReadPresetToApply(u"7");
    EXPECT_EQ(old.tempo, 66);
    EXPECT_EQ(old.measureIndex, 2);
    EXPECT_EQ(old.subdivisionIndex, 1);
    EXPECT_FALSE(old.practice);

    // Saved again without its practice, a preset keeps none, though the old keys stay behind.
    PresetEntry entry = Entry(u"Drill");
    entry.values.practice = SomePractice();
    const SaveResult saved = SavePreset(u"", entry);
    ASSERT_TRUE(saved.Accepted());
    entry.values.practice.reset();
    ASSERT_TRUE(SavePreset(u"Drill", entry).Accepted());
    EXPECT_FALSE(ReadPresetToApply(saved.recordName).practice);
    // Covers both records, the one written by hand and the one saved twice.
    for (const PresetSummary& listed : ListPresets()) {
        EXPECT_EQ(PresetPracticeSummary(listed.values), u"") << Utf8FromUtf16(listed.name);
    }
}

TEST_F(PresetTest, AHandEditedPracticeIsReadIntoRange) {
    fs::create_directories(PresetFolder());
    test::WriteFileText(PresetFolder() / "3.dat",
                        "Name=Odd&Tempo=90&Practice=1&CountIn=99&RampTo=5&Poly=1&Pattern=Xq&TimerMinutes=999");
    const PresetToApply apply = ReadPresetToApply(u"3");
    ASSERT_TRUE(apply.practice);
    // Numbers outside their range move to the nearest limit: 99 comes down to kMaxCountInBars, and
    // a rampTo of 5 goes up to kMinTempo. The pattern "Xq" has no nearest value, so it is dropped
    // whole and not cut to "X".
    EXPECT_EQ(apply.practice->countInBars, kMaxCountInBars);
    EXPECT_EQ(apply.practice->rampTo, kMinTempo);
    EXPECT_EQ(apply.practice->polyClicks, kMinPolyClicks);
    EXPECT_EQ(apply.practice->pattern, u"");
    EXPECT_EQ(apply.practice->timerMinutes, kMaxPracticeMinutes);
}

}  // namespace
}  // namespace tactivo
