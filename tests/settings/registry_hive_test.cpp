/*
 * Exercises the hive file on disk through the settings calls: what survives damage, a full disk, a
 * symlink, something that is no regular file, and several writing processes. The fixture gives
 * each test its own folders and the path of the user hive, so a test can plant or inspect the file
 * between calls. Most tests write through the store, alter the file or its surroundings, call the
 * store again and then compare bytes, modes or folder contents. Two tests also check what was said
 * on standard error.
 */
#include "settings/registry_hive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/full_disk.h"
#include "settings/scoped_folders.h"
#include "settings/setting_text.h"
#include "settings/settings_store.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;

// Lists only the direct entries, in no particular order. The folder must exist, because
// directory_iterator throws when it cannot open it.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

class RegistryHiveTest : public testing::Test {
protected:
    test::FreshSettingsFolders folders;
    // Has to stay below `folders`: members are initialised in declaration order, and HivePath
    // reads the environment variables that `folders` sets.
    fs::path hive = HivePath(HiveRoot::kCurrentUser);
};

TEST_F(RegistryHiveTest, ADamagedHiveIsKeptBesideItsReplacement) {
    // The Tempo line is well formed and the line after it is not, so reading must both rescue a
    // value and notice the damage.
    const std::string damaged =
        "REGEDIT4\n\n[Software\\Orvalle Software\\Tactivo\\Settings]\n\"Tempo\"=\"140\"\nnot a "
        "line\n";
    // No store call has created the folder yet, and an ofstream does not create one.
    fs::create_directories(hive.parent_path());
    std::ofstream(hive) << damaged;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 140);  // what was legible
    EXPECT_TRUE(WriteSettingInt(u"Settings", u"Measure", 4));
    const std::string said = testing::internal::GetCapturedStderr();

    std::vector<fs::path> copies;
    for (const fs::path& file : FilesIn(hive.parent_path())) {
        if (file.filename().string().starts_with("user.reg.broken-")) copies.push_back(file);
    }
    // Must be an ASSERT, since copies[0] is used next and would be out of range for an empty list.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFileText(copies[0]), damaged);
    EXPECT_NE(said.find(copies[0].string()), std::string::npos) << said;
    EXPECT_TRUE(ParseHive(ReadFileText(hive)).intact);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 140);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Measure", 3), 4);

    // The new hive is sound, so later writes keep no further copies.
    EXPECT_TRUE(WriteSettingInt(u"Settings", u"SubDiv", 1));
    int brokenCount = 0;
    for (const fs::path& file : FilesIn(hive.parent_path())) {
        brokenCount += file.filename().string().starts_with("user.reg.broken-");
    }
    EXPECT_EQ(brokenCount, 1);
}

// Matches on the prefix alone, so whatever follows the dash may vary. Each comparison adds 0 or 1
// to the count.
int BrokenCopies(const fs::path& hive) {
    int count = 0;
    for (const fs::path& file : FilesIn(hive.parent_path())) {
        count += file.filename().string().starts_with(hive.filename().string() + ".broken-");
    }
    return count;
}

// Both writes of a case must fail and leave the hive as it was. The damaged text is 80 bytes long:
// with 10 left the copy itself is cut off and must vanish, while with 80 the copy just fits and
// the new hive does not. The second attempt then has to find that copy instead of making another.
TEST_F(RegistryHiveTest, AWriteOnAFullDiskLeavesTheHiveByteForByteAndNoLitter) {
    const std::string damaged = "REGEDIT4\n\n[Software\\Orvalle Software\\Tactivo\\Settings]\n"
                                "\"Tempo\"=\"140\"\nnot a line\n";
    const struct {
        const char* name;
        std::string before;
        std::size_t bytesLeft;  // how far writing gets
        int brokenCopies;       // kept after two attempts
    } cases[] = {
        {"sound hive, nothing written", "", 0, 0},
        {"sound hive, cut off half-way", "", 30, 0},
        {"damaged hive, no room for its copy", damaged, 10, 0},
        {"damaged hive, room for its copy only", damaged, damaged.size(), 1},
    };
    for (const auto& c : cases) {
        // Clears the copies of the case before, which would otherwise be counted again.
        fs::remove_all(hive.parent_path());
        // Creates the folder and a sound hive while there is still room. A damaged case then
        // overwrites that hive.
        ASSERT_TRUE(WriteSettingText(u"Settings", u"Device", u"[MME] Default")) << c.name;
        if (!c.before.empty()) std::ofstream(hive) << c.before;
        // Read back from disk because the sound cases have no text of their own in the table.
        const std::string before = ReadFileText(hive);

        testing::internal::CaptureStderr();
        {
            test::ScopedFullDisk full(c.bytesLeft);
            EXPECT_FALSE(WriteSettingInt(u"Settings", u"Tempo", 100)) << c.name;
        }
        {
            test::ScopedFullDisk full(0);  // the copy, if kept, needs no second one
            EXPECT_FALSE(WriteSettingInt(u"Settings", u"Tempo", 100)) << c.name;
        }
        // Ends the capture, as only one can be active at a time and the next case starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFileText(hive), before) << c.name;
        EXPECT_EQ(BrokenCopies(hive), c.brokenCopies) << c.name;
        // Nothing else is left: no temporary file, no empty copy.
        for (const fs::path& file : FilesIn(hive.parent_path())) {
            if (file == hive || file.extension() == ".lock") continue;
            EXPECT_EQ(ReadFileText(file), damaged) << c.name << ": " << file;
        }
    }
}

TEST_F(RegistryHiveTest, AWriteThroughASymlinkReplacesItsTargetAndKeepsTheMode) {
    const fs::path target = folders.root / "elsewhere.reg";
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 100));
    // Moving the hive away frees its path for the link, which could not be created over an
    // existing file.
    fs::rename(hive, target);
    ::chmod(target.c_str(), 0400);  // read-only, yet the program's own to change
    fs::create_symlink(target, hive);

    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Measure", 4));
    EXPECT_TRUE(fs::is_symlink(hive));
    // Compares the whole mode, so a replacement that gained a write bit or kept the mode of a
    // temporary file would fail.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 0), 100);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Measure", 0), 4);
}

// Opening a FIFO for reading normally blocks until a writer appears, so a call that opened it that
// way would hang here.
TEST_F(RegistryHiveTest, AHiveThatIsNoRegularFileReadsAsDefaultsSaidOnceAndIsNeverReplaced) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* said;
    } cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        // A hive of its own: each trouble is said once per file and process.
        test::ScopedEnv config("TACTIVO_CONFIG_DIR", (folders.root / c.name).string());
        // Hides the fixture's member of the same name, whose path was worked out before the folder
        // was changed.
        const fs::path hive = HivePath(HiveRoot::kCurrentUser);
        fs::create_directories(hive.parent_path());
        c.make(hive);
        // Looks at the entry itself without opening it, so that a replacement by a regular file
        // would show afterwards.
        const auto type = fs::symlink_status(hive).type();

        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 92) << c.name;
        EXPECT_FALSE(SettingValueExists(u"Settings", u"Tempo")) << c.name;
        EXPECT_FALSE(WriteSettingInt(u"Settings", u"Tempo", 100)) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(fs::symlink_status(hive).type(), type) << c.name;
        const auto first = said.find(c.said);
        ASSERT_NE(first, std::string::npos) << c.name << ": " << said;
        // The search resumes one character past the first match, so the message may occur once
        // across all three calls, not once per call.
        EXPECT_EQ(said.find(c.said, first + 1), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find(hive.string()), std::string::npos) << c.name << ": " << said;
    }
}

TEST_F(RegistryHiveTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 100));
    // Backdated, so that a rewrite would show even within the clock's resolution.
    const auto backdated = fs::last_write_time(hive) - std::chrono::hours(1);
    fs::last_write_time(hive, backdated);
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 100));
    EXPECT_FALSE(DeleteSettingValue(u"Settings", u"Missing"));
    // One check covers both calls above: storing an equal value and deleting an absent one.
    EXPECT_EQ(fs::last_write_time(hive), backdated);
}

// Eight processes each add 25 values to one hive, 200 in all. A writer that saved a stale copy of
// the file would drop values of the others, and the loop at the end would miss them.
TEST_F(RegistryHiveTest, ConcurrentWritersLoseNoValue) {
    constexpr int kWriters = 8;
    constexpr int kValuesEach = 25;
    ASSERT_TRUE(WriteSettingText(u"Settings", u"Before", u"kept"));
    // The children report through their return value, because a failed expectation in a forked
    // process would not reach the parent's test result.
    const bool allWrote = test::RunInChildren(kWriters, [](int writer) {
        for (int i = 0; i < kValuesEach; ++i) {
            const std::u16string name = u"W" + DecimalText(writer) + u"_" + DecimalText(i);
            // The number tells writer and index apart: writer 7 stores 7024 as its last value,
            // under W7_24.
            if (!WriteSettingInt(u"Settings", name, writer * 1000 + i)) return false;
            // Readers in the meantime always see a whole hive.
            std::u16string before;
            if (!ReadSettingText(u"Settings", u"Before", u"", before)) return false;
        }
        return true;
    });
    ASSERT_TRUE(allWrote);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kValuesEach; ++i) {
            const std::u16string name = u"W" + DecimalText(writer) + u"_" + DecimalText(i);
            // The default of -1 equals no stored number, so a lost value cannot pass unnoticed.
            EXPECT_EQ(ReadSettingInt(u"Settings", name, -1), writer * 1000 + i);
        }
    }
    std::u16string before;
    EXPECT_TRUE(ReadSettingText(u"Settings", u"Before", u"", before));
    // No temporary files are left behind.
    for (const fs::path& file : FilesIn(hive.parent_path())) {
        EXPECT_TRUE(file == hive || file.extension() == ".lock") << file;
    }
}

}  // namespace
}  // namespace tactivo
