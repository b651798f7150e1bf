/*
 * Exercises records stored as one .dat file each in a folder. A RecordFile is bound by Open(),
 * OpenOrCreate() or Create(), edited in memory, and written by Flush(), Close(), a reopening or
 * its destructor. Flush() merges: entries edited since the last successful write win, and the rest
 * follows the file as it is now. The tests check this with other writers, full disks, links,
 * renames and parallel children, mostly by reading the folder directly. RecordFolderIterator walks
 * the folder and flushes each record as it moves on.
 */
#include "settings/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "support/full_disk.h"
#include "settings/scoped_folders.h"
#include "settings/setting_text.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

// Lists everything in the folder whatever its extension, so comparing sets also reveals a
// temporary file left behind. The folder must exist, or the iterator throws.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The record folder is not created here, because writing a record has to create it when needed.
// Tests that place files by hand make it first. root must stay declared before folder, whose
// initializer uses it.
class RecordFileTest : public testing::Test {
protected:
    test::TempDir root;
    fs::path folder = root / "UserPreset";

    // Writes a new, nameless record and returns the name it was given.
    std::u16string CreateRecord(std::u16string_view name) {
        RecordFile record;
        record.Create(folder);
        record.SetText(u"Name", name);
        EXPECT_TRUE(record.Flush());
        // Asked for only after the flush, since a numbered record has its final name once its file
        // exists.
        return record.Name();
    }
};

TEST_F(RecordFileTest, ThePresetExampleWritesAndReadsByteForByte) {
    const std::string example = "Name=Slow%20waltz&MeasureIndex=1&Tempo=66&Subdiv=0";
    {
        // Nothing is flushed by hand: the end of the block destroys the record, and that writes
        // the file.
        RecordFile record;
        record.OpenOrCreate(folder, u"1");
        record.SetText(u"Name", u"Slow waltz");
        record.SetInt(u"MeasureIndex", 1);
        record.SetInt(u"Tempo", 66);
        record.SetInt(u"Subdiv", 0);
    }
    EXPECT_EQ(ReadFileText(folder / "1.dat"), example);

    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"1"));
    EXPECT_EQ(record.GetText(u"Name"), u"Slow waltz");
    // The defaults passed here differ from the stored numbers, so falling back to one would be
    // noticed.
    EXPECT_EQ(record.GetInt(u"Tempo", 92), 66);
    EXPECT_EQ(record.GetInt(u"MeasureIndex", 3), 1);
    EXPECT_EQ(record.GetInt(u"Subdiv", 5), 0);
    record.SetText(u"Tempo", u"66");  // the same value: nothing to write
    EXPECT_FALSE(record.IsChanged());
    record.Close();
    EXPECT_EQ(ReadFileText(folder / "1.dat"), example);
}

TEST_F(RecordFileTest, NamesAreEncodedIntoTheFileName) {
    const struct {
        std::u16string_view name;
        std::string fileName;
    } cases[] = {
        {u"A&B=C", "A%26B%3DC.dat"},
        {u"Options", "Options.dat"},
        {u"Caf\u00e9 \u266a", "Caf%C3%A9%20%E2%99%AA.dat"},
    };
    for (const auto& c : cases) {
        RecordFile record;
        record.OpenOrCreate(folder, c.name);
        record.SetText(u"Value", u"x y");
        record.Close();
        EXPECT_EQ(ReadFileText(folder / c.fileName), "Value=x%20y") << c.fileName;
    }
    // And the walk over the folder decodes them back.
    std::set<std::u16string> walked;
    // The iterator lives only for the loop. The names go into a set because directory order is
    // unspecified.
    for (RecordFolderIterator it(folder); it.Next();) walked.insert(it.Record().Name());
    EXPECT_EQ(walked, (std::set<std::u16string>{u"A&B=C", u"Options", u"Caf\u00e9 \u266a"}));
}

TEST_F(RecordFileTest, GetReturnsTheFirstEntryCutAndDefaultsOnlyWhenMissing) {
    fs::create_directories(folder);
    WriteFileText(folder / "r.dat", "A=first&A=second&Empty=&Num=-12abc&Long=" + std::string(300, 'x'));
    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"r"));
    EXPECT_EQ(record.GetText(u"A"), u"first");
    EXPECT_EQ(record.GetText(u"a"), u"");  // keys are compared exactly
    // Digits are read up to the first other character, so "-12abc" gives -12. A key that is
    // present but empty gives 0, not the default.
    EXPECT_EQ(record.GetInt(u"Num", 7), -12);
    EXPECT_EQ(record.GetInt(u"Empty", 7), 0);
    EXPECT_EQ(record.GetInt(u"Missing", 7), 7);
    // Reading returns at most 259 characters of the 300. The cut affects only the returned copy,
    // as the rewrite below shows.
    EXPECT_EQ(record.GetText(u"Long"), std::u16string(259, u'x'));
    // The value itself keeps its length when the record is written again.
    record.SetText(u"Added", u"1");
    record.Close();
    EXPECT_NE(ReadFileText(folder / "r.dat").find(std::string(300, 'x')), std::string::npos);
}

TEST_F(RecordFileTest, OpenFailsForAnEmptyNameOrAMissingFileAndLeavesTheRecordUnbound) {
    RecordFile record;
    EXPECT_FALSE(record.Open(folder, u""));
    EXPECT_FALSE(record.Open(folder, u"missing"));
    EXPECT_FALSE(record.IsBound());
    record.SetText(u"A", u"1");
    record.Close();  // an unbound record is never written
    EXPECT_FALSE(fs::exists(folder));

    // False means that no file was read, not that the record is unusable: it is bound and has a
    // name. LoadedName() stays empty until a file has been read or written.
    EXPECT_FALSE(record.OpenOrCreate(folder, u"Options"));
    EXPECT_TRUE(record.IsBound());
    EXPECT_EQ(record.Name(), u"Options");
    EXPECT_EQ(record.LoadedName(), u"");
    record.Close();  // nothing changed: no file
    EXPECT_FALSE(fs::exists(folder / "Options.dat"));
}

// With 1, 2 and 3 taken, deleting 1 lets "d" have 1, and deleting 2 lets "e" have 2. Then 1 to 3
// are in use again, so "f" gets 4. Deleting a number that has no file returns false.
TEST_F(RecordFileTest, NewRecordsTakeTheLowestFreeNumber) {
    EXPECT_EQ(CreateRecord(u"a"), u"1");
    EXPECT_EQ(CreateRecord(u"b"), u"2");
    EXPECT_EQ(CreateRecord(u"c"), u"3");
    EXPECT_TRUE(RecordFile::Delete(folder, u"1"));
    EXPECT_EQ(CreateRecord(u"d"), u"1");
    EXPECT_TRUE(RecordFile::Delete(folder, u"2"));
    EXPECT_EQ(CreateRecord(u"e"), u"2");
    EXPECT_EQ(CreateRecord(u"f"), u"4");
    EXPECT_FALSE(RecordFile::Delete(folder, u"9"));

    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"2"));
    EXPECT_EQ(record.GetText(u"Name"), u"e");
    EXPECT_EQ(record.LoadedName(), u"2");
}

TEST_F(RecordFileTest, ANewRecordFillsTheGapBetweenNumbers) {
    fs::create_directories(folder);
    WriteFileText(folder / "1.dat", "Name=one");
    WriteFileText(folder / "3.dat", "Name=three");
    EXPECT_EQ(CreateRecord(u"two"), u"2");
    EXPECT_EQ(FileNames(folder), (std::set<std::string>{"1.dat", "2.dat", "3.dat"}));
}

TEST_F(RecordFileTest, FlushKeepsOtherWritersValuesAndLetsEditsWin) {
    fs::create_directories(folder);
    WriteFileText(folder / "1.dat", "Name=Mine&Tempo=60&Subdiv=0");
    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"1"));
    record.SetInt(u"Tempo", 70);

    // Meanwhile another copy of the program changes the file.
    WriteFileText(folder / "1.dat", "Name=Theirs&Tempo=90&Subdiv=2&MeasureIndex=5");
    // Only Tempo was edited here, so 70 replaces the 90 in the file. Name and Subdiv take the
    // other writer's values, and MeasureIndex, unknown to this record so far, is added. The record
    // in memory takes over the merged result too.
    ASSERT_TRUE(record.Flush());
    EXPECT_EQ(ReadFileText(folder / "1.dat"), "Name=Theirs&Tempo=70&Subdiv=2&MeasureIndex=5");
    EXPECT_EQ(record.GetText(u"Name"), u"Theirs");

    // The edit was written, so it no longer outranks the file.
    WriteFileText(folder / "1.dat", "Name=Theirs&Tempo=95&Subdiv=2&MeasureIndex=5");
    record.SetText(u"Extra", u"1");
    // Extra is the only pending edit now. If Tempo were still marked as edited, the old 70 would
    // overwrite the 95.
    ASSERT_TRUE(record.Flush());
    EXPECT_EQ(record.GetInt(u"Tempo", 0), 95);
}

// The limits stop the write at different points: 20 bytes reach as far as "Name=Slow%20waltz&Me",
// and 10 bytes end inside the second pair of a new record. Whatever the point, the folder must
// look as before and the edits must stay pending.
TEST_F(RecordFileTest, AWriteThatRunsOutOfSpaceLeavesTheFileAsItWasAndIsTriedAgain) {
    const std::string before = "Name=Slow%20waltz&MeasureIndex=1&Tempo=66&Subdiv=0";
    const struct {
        const char* name;
        std::u16string recordName;  // empty: a new, nameless record
        const char* fileName;       // where it is, or once written will be
        bool onDisk;
        std::size_t bytesLeft;  // how far the write gets
    } cases[] = {
        {"existing record, nothing written", u"Waltz", "Waltz.dat", true, 0},
        {"existing record, cut off half-way", u"Waltz", "Waltz.dat", true, 20},
        {"new named record", u"Options", "Options.dat", false, 10},
        {"new numbered record", u"", "1.dat", false, 10},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / c.fileName;
        if (c.onDisk) WriteFileText(file, before);
        const std::set<std::string> filesBefore = FileNames(folder);

        RecordFile record;
        if (c.recordName.empty()) {
            record.Create(folder);
        } else {
            record.OpenOrCreate(folder, c.recordName);
        }
        record.SetInt(u"Tempo", 72);
        record.SetText(u"Extra", u"a value long enough to need more than one write");
        {
            // The inner block matters: writes work again only once this object is gone, and the
            // second flush relies on that.
            test::ScopedFullDisk full(c.bytesLeft);
            EXPECT_FALSE(record.Flush()) << c.name;
        }
        EXPECT_EQ(FileNames(folder), filesBefore) << c.name;  // nor a temporary left behind
        // A file that is not there reads as empty text, which covers the two new records.
        EXPECT_EQ(ReadFileText(file), c.onDisk ? before : "") << c.name;
        EXPECT_TRUE(record.IsChanged()) << c.name;
        // An entry passes if it is marked as edited or is neither of the two keys set above.
        // Losing the mark would let the next merge prefer the file's Tempo of 66 over 72.
        EXPECT_TRUE(std::all_of(record.Entries().begin(), record.Entries().end(),
                                [](const RecordFile::Entry& e) {
                                    return e.edited || (e.key != u"Tempo" && e.key != u"Extra");
                                }))
            << c.name;

        // Once there is room again, the next flush writes the edits.
        ASSERT_TRUE(record.Flush()) << c.name;
        EXPECT_FALSE(record.IsChanged()) << c.name;
        EXPECT_TRUE(fs::exists(file)) << c.name;
        RecordFile reread;
        // The name is taken from the record because the numbered one was created without any; it
        // is read back through a second object to see what is really on disk.
        ASSERT_TRUE(reread.Open(folder, record.Name())) << c.name;
        EXPECT_EQ(reread.GetInt(u"Tempo", 0), 72) << c.name;
        EXPECT_EQ(reread.GetText(u"Name"), c.onDisk ? u"Slow waltz" : u"") << c.name;
    }
}

// The write has to land in the file the link points to. Putting a new file in the link's place
// would turn the link into a regular file, and one made with default permissions would lose the
// 0640 set here.
TEST_F(RecordFileTest, ARewriteKeepsTheModeAndFollowsASymlink) {
    fs::create_directories(folder);
    const fs::path elsewhere = root / "elsewhere.dat";
    WriteFileText(elsewhere, "A=1");
    ::chmod(elsewhere.c_str(), 0640);
    fs::create_symlink(elsewhere, folder / "Linked.dat");
    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"Linked"));
    record.SetText(u"B", u"2");
    ASSERT_TRUE(record.Flush());
    EXPECT_TRUE(fs::is_symlink(folder / "Linked.dat"));
    EXPECT_EQ(ReadFileText(elsewhere), "A=1&B=2");
    EXPECT_EQ(fs::status(elsewhere).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Opening a FIFO for reading normally blocks until a writer appears, so a record that did not
// check the file type would hang here. Both opening and flushing must fail and leave the FIFO in
// place.
TEST_F(RecordFileTest, AFifoInPlaceOfARecordIsRefusedAtOnce) {
    fs::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "Options.dat").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    RecordFile record;
    EXPECT_FALSE(record.OpenOrCreate(folder, u"Options"));
    record.SetText(u"A", u"1");
    EXPECT_FALSE(record.Flush());
    EXPECT_FALSE(record.Open(folder, u"Options"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_fifo(folder / "Options.dat"));
    // Said once, however often it is met.
    const std::string line = "is not a regular file";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    // Searches again from one character past the first match, so a second message from any of the
    // three attempts would be found.
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
}

TEST_F(RecordFileTest, ASymlinkToAFolderThatIsNotThereFailsTheWriteAtOnce) {
    fs::create_directories(folder);
    fs::create_symlink(root / "gone" / "Options.dat", folder / "Options.dat");
    RecordFile record;
    EXPECT_FALSE(record.OpenOrCreate(folder, u"Options"));
    record.SetText(u"A", u"1");
    // Cleared so that the ENOENT checked below must come from this flush and not from an earlier
    // call.
    errno = 0;
    EXPECT_FALSE(record.Flush());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_symlink(folder / "Options.dat"));
    // The folder behind the link is not created on the record's behalf.
    EXPECT_FALSE(fs::exists(root / "gone"));
}

TEST_F(RecordFileTest, ARenamedRecordMovesToItsNewFile) {
    fs::create_directories(folder);
    WriteFileText(folder / "Old.dat", "A=1");
    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"Old"));
    // The new name takes effect on disk at the next flush, which writes the merged content under
    // it and removes the old file.
    record.SetName(u"New name");
    record.SetText(u"B", u"2");
    ASSERT_TRUE(record.Flush());
    EXPECT_EQ(FileNames(folder), std::set<std::string>{"New%20name.dat"});
    EXPECT_EQ(ReadFileText(folder / "New%20name.dat"), "A=1&B=2");
    EXPECT_EQ(record.LoadedName(), u"New name");

    // A name already taken is never overwritten: the record stays where it was.
    WriteFileText(folder / "Taken.dat", "Other=1");
    record.SetName(u"Taken");
    record.SetText(u"C", u"3");
    // A refused rename does not make the flush fail: the edit C=3 is still saved, under the
    // previous name.
    ASSERT_TRUE(record.Flush());
    EXPECT_EQ(ReadFileText(folder / "Taken.dat"), "Other=1");
    EXPECT_EQ(ReadFileText(folder / "New%20name.dat"), "A=1&B=2&C=3");
}

TEST_F(RecordFileTest, ReopeningOrDestroyingAChangedRecordWritesItFirst) {
    fs::create_directories(folder);
    WriteFileText(folder / "a.dat", "A=1");
    WriteFileText(folder / "b.dat", "B=1");
    {
        RecordFile record;
        ASSERT_TRUE(record.Open(folder, u"a"));
        record.SetInt(u"A", 2);
        // Opening another file first writes the pending edit to the one bound so far; otherwise
        // A=2 would be lost.
        ASSERT_TRUE(record.Open(folder, u"b"));
        EXPECT_EQ(ReadFileText(folder / "a.dat"), "A=2");
        record.SetInt(u"B", 2);
    }
    EXPECT_EQ(ReadFileText(folder / "b.dat"), "B=2");
}

// Passed over are a directory with the right extension, a file with another extension, a file with
// no stem, and a file whose name is not the one its decoded name would be given.
TEST_F(RecordFileTest, TheWalkSkipsWhatIsNotARecordAndFlushesEachStep) {
    fs::create_directories(folder / "dir.dat");
    WriteFileText(folder / "1.dat", "Name=one");
    WriteFileText(folder / "2.dat", "Name=two");
    WriteFileText(folder / "notes.txt", "Name=none");
    WriteFileText(folder / ".dat", "Name=nameless");
    WriteFileText(folder / "a+b.dat", "Name=plus");  // decodes to "a b", whose file is "a%20b.dat"

    RecordFolderIterator it(folder);
    std::set<std::u16string> names;
    while (it.Next()) {
        names.insert(it.Record().GetText(u"Name"));
        // There is no flush here: the next call to Next() writes the change. That includes the
        // last call, which returns false and leaves the record unbound.
        it.Record().SetText(u"Seen", u"1");
    }
    EXPECT_EQ(names, (std::set<std::u16string>{u"one", u"two"}));
    EXPECT_FALSE(it.Record().IsBound());
    EXPECT_EQ(ReadFileText(folder / "1.dat"), "Name=one&Seen=1");
    EXPECT_EQ(ReadFileText(folder / "2.dat"), "Name=two&Seen=1");

    // A missing folder is simply an empty walk.
    RecordFolderIterator missing(root / "NoSuchFolder");
    EXPECT_FALSE(missing.Next());
}

// Every round opens, adds one key and flushes while the other children do the same to the same
// file. A key survives only if reading, merging and replacing the file happen as one step against
// other writers. All 80 keys must be there at the end.
TEST_F(RecordFileTest, ConcurrentWritersOfOneRecordLoseNoKey) {
    constexpr int kWriters = 8;
    constexpr int kKeysEach = 10;
    const bool allWrote = test::RunInChildren(kWriters, [&](int writer) {
        for (int i = 0; i < kKeysEach; ++i) {
            RecordFile record;
            record.OpenOrCreate(folder, u"Shared");
            // Key and value both identify the writer and the round: writer 3 in round 4 stores 304
            // under W3_4. A mixed-up value is therefore as visible as a missing one.
            record.SetInt(u"W" + DecimalText(writer) + u"_" + DecimalText(i), writer * 100 + i);
            if (!record.Flush()) return false;
        }
        return true;
    });
    ASSERT_TRUE(allWrote);
    RecordFile record;
    ASSERT_TRUE(record.Open(folder, u"Shared"));
    EXPECT_EQ(record.Entries().size(), std::size_t{kWriters * kKeysEach});
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kKeysEach; ++i) {
            // The default of -1 cannot be mistaken for a stored value, the smallest of which is 0.
            EXPECT_EQ(record.GetInt(u"W" + DecimalText(writer) + u"_" + DecimalText(i), -1),
                      writer * 100 + i);
        }
    }
}

// Children that look for a free number at the same time may find the same one, so claiming it must
// not overwrite another's file.
TEST_F(RecordFileTest, ConcurrentNewRecordsEachGetTheirOwnNumber) {
    constexpr int kWriters = 8;
    const bool allWrote = test::RunInChildren(kWriters, [&](int writer) {
        RecordFile record;
        record.Create(folder);
        record.SetInt(u"Writer", writer);
        return record.Flush();
    });
    ASSERT_TRUE(allWrote);
    std::set<std::int32_t> writers;
    for (RecordFolderIterator it(folder); it.Next();)
        writers.insert(it.Record().GetInt(u"Writer", -1));
    // Eight different writer values show that no record replaced another.
    EXPECT_EQ(writers.size(), std::size_t{kWriters});
    std::set<std::string> expected;
    for (int n = 1; n <= kWriters; ++n) expected.insert(std::to_string(n) + ".dat");
    // The names must be exactly 1.dat to 8.dat, with no number skipped and nothing temporary left
    // over.
    EXPECT_EQ(FileNames(folder), expected);
}

}  // namespace
}  // namespace tactivo
