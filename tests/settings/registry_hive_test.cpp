#include "settings/registry_hive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/scoped_folders.h"
#include "settings/setting_text.h"
#include "settings/settings_store.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

class RegistryHiveTest : public testing::Test {
protected:
    test::FreshSettingsFolders folders;
    fs::path hive = HivePath(HiveRoot::kCurrentUser);
};

TEST_F(RegistryHiveTest, ADamagedHiveIsKeptBesideItsReplacement) {
    const std::string damaged =
        "REGEDIT4\n\n[Software\\Orvalle Software\\Tactivo\\Settings]\n\"Tempo\"=\"140\"\nnot a "
        "line\n";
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

TEST_F(RegistryHiveTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 100));
    // Backdated, so that a rewrite would show even within the clock's resolution.
    const auto backdated = fs::last_write_time(hive) - std::chrono::hours(1);
    fs::last_write_time(hive, backdated);
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 100));
    EXPECT_FALSE(DeleteSettingValue(u"Settings", u"Missing"));
    EXPECT_EQ(fs::last_write_time(hive), backdated);
}

TEST_F(RegistryHiveTest, ConcurrentWritersLoseNoValue) {
    constexpr int kWriters = 8;
    constexpr int kValuesEach = 25;
    ASSERT_TRUE(WriteSettingText(u"Settings", u"Before", u"kept"));
    const bool allWrote = test::RunInChildren(kWriters, [](int writer) {
        for (int i = 0; i < kValuesEach; ++i) {
            const std::u16string name = u"W" + DecimalText(writer) + u"_" + DecimalText(i);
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
