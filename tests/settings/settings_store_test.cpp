/*
 * Pins down how settings are read, written and deleted, from the parsing of stored text to the
 * hive and key a call reaches. Values are kept as text and interpreted when read, so several tests
 * store raw text and fetch it through a typed call. The fixture redirects the folders through
 * environment variables, which are consulted at each call, so a test can switch to another hive
 * midway. The test of other products' keys works one level lower and plants its data with
 * UpdateHive.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "settings/registry_hive.h"
#include "settings/scoped_folders.h"

namespace tactivo {
namespace {

using test::FreshSettingsFolders;

class SettingsStoreTest : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so every test starts without hives and the
    // former environment returns when it ends.
    FreshSettingsFolders folders;
};

TEST_F(SettingsStoreTest, MissingHiveReadsAsEveryDefault) {
    std::u16string text;
    // The return value tells whether a stored text was read. The default is delivered in `text`
    // even when it is false.
    EXPECT_FALSE(ReadSettingText(u"StockDialog", u"CurrentFolder", u"music", text));
    EXPECT_EQ(text, u"music");
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 92);
    // Asked with both defaults, so that a fixed answer could not pass.
    EXPECT_TRUE(ReadSettingBool(u"Settings", u"Flag", true));
    EXPECT_FALSE(ReadSettingBool(u"Settings", u"Flag", false));
    EXPECT_FALSE(SettingValueExists(u"MainWindow", u"Height"));
    // Reading must not create the hive as a side effect.
    EXPECT_FALSE(std::filesystem::exists(HivePath(HiveRoot::kCurrentUser)));
}

// A text without a leading number gives 0, not the default, as "abc" and "-" show. Leading blanks
// and a plus sign are accepted, and what follows the digits is ignored, so "66bpm" gives 66.
// Numbers beyond 32 bits stop at the nearest limit: 99999999999 becomes 2147483647.
TEST_F(SettingsStoreTest, IntegerReadsTheLeadingNumberOrTheDefault) {
    const struct {
        const char16_t* stored;
        std::int32_t expected;
    } cases[] = {
        {u"", 92},
        {u"abc", 0},
        {u"120", 120},
        {u"-5", -5},
        {u"66bpm", 66},
        {u"  +7", 7},
        {u"-", 0},
        {u"12 34", 12},
        {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSettingText(u"Settings", u"Tempo", c.stored));
        EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), c.expected)
            << "stored \""
            << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored))
            << "\"";
    }
}

// Only the first character counts, so "00" is false while "2" and even "false" are true. Each of
// these cases passes the opposite default, which shows that the stored text decided.
TEST_F(SettingsStoreTest, BooleanIsFalseOnlyForATextStartingWithZero) {
    const struct {
        const char16_t* stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {u"0", true, false}, {u"00", true, false}, {u"2", false, true}, {u"false", false, true},
        {u"1", false, true}, {u"", true, true},    {u"", false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSettingText(u"Settings", u"Flag", c.stored));
        EXPECT_EQ(ReadSettingBool(u"Settings", u"Flag", c.defaultValue), c.expected)
            << "stored length " << std::char_traits<char16_t>::length(c.stored);
    }
}

TEST_F(SettingsStoreTest, NumbersAndFlagsAreStoredAsText) {
    const struct {
        // A plain function pointer is enough because the lambdas capture nothing. All of them
        // write the same value, so each round also checks that the earlier text is replaced.
        bool (*write)();
        const char16_t* text;
    } cases[] = {
        {[] { return WriteSettingInt(u"Settings", u"V", -5); }, u"-5"},
        {[] { return WriteSettingInt(u"Settings", u"V", 2147483647); }, u"2147483647"},
        {[] { return WriteSettingBool(u"Settings", u"V", true); }, u"1"},
        {[] { return WriteSettingBool(u"Settings", u"V", false); }, u"0"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.write());
        std::u16string text;
        EXPECT_TRUE(ReadSettingText(u"Settings", u"V", u"", text));
        EXPECT_EQ(text, c.text);
    }
}

// The limit applies to reading alone. All three writes succeed, but only 259 characters come back;
// 260 and 300 report false and deliver the default instead of a shortened text.
TEST_F(SettingsStoreTest, TextLongerThan259CharactersReadsAsMissing) {
    for (std::size_t length : {259u, 260u, 300u}) {
        const std::u16string stored(length, u'x');
        ASSERT_TRUE(WriteSettingText(u"Settings", u"SoundOutDevice", stored));
        std::u16string text;
        const bool read = ReadSettingText(u"Settings", u"SoundOutDevice", u"fallback", text);
        EXPECT_EQ(read, length <= 259) << length;
        EXPECT_EQ(text, read ? stored : u"fallback") << length;
        // Present all the same, for the tests that only ask whether a value is there.
        EXPECT_TRUE(SettingValueExists(u"Settings", u"SoundOutDevice"));
    }
}

TEST_F(SettingsStoreTest, TextRoundTripsCharactersTheHiveMustEscape) {
    // Each text could break a line of the form "name"="text". A final backslash would swallow the
    // closing quote, a line break would end the entry early, and ="x"= imitates the separator.
    const std::u16string texts[] = {
        u"[MME] Lautsprecher (Realtek\u00ae Audio)",
        u"quote \" and \\ backslash\\",
        u"two\nlines\r\n",
        u"\u65e5\u672c\u8a9e \U0001F3B5",
        u"=\"x\"=",
    };
    for (const auto& stored : texts) {
        // The name holds quotes too, so names need the same escaping as texts.
        ASSERT_TRUE(WriteSettingText(u"Settings", u"Name \"quoted\"", stored));
        std::u16string text;
        EXPECT_TRUE(ReadSettingText(u"Settings", u"Name \"quoted\"", u"", text));
        EXPECT_EQ(text, stored);
    }
    // The other values of the hive come through the rewrites unharmed.
    ASSERT_TRUE(WriteSettingInt(u"Sound", u"AccentVolume", -3));
    // Rewrites the file after AccentVolume was stored under another key, which must survive. The
    // text is two backslashes.
    ASSERT_TRUE(WriteSettingText(u"Settings", u"Other", u"\\\\"));
    EXPECT_EQ(ReadSettingInt(u"Sound", u"AccentVolume", 0), -3);
}

TEST_F(SettingsStoreTest, ValueAndKeyNamesIgnoreCaseAsTheRegistryDoes) {
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 100));
    EXPECT_EQ(ReadSettingInt(u"SETTINGS", u"tempo", 92), 100);
    // Must replace the value stored as Tempo, not add a second one beside it. The final read after
    // the deletion would otherwise still find a leftover spelling.
    ASSERT_TRUE(WriteSettingInt(u"settings", u"TEMPO", 101));
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 101);
    EXPECT_TRUE(DeleteSettingValue(u"Settings", u"tEmPo"));
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 92);
}

TEST_F(SettingsStoreTest, DeletingAMissingValueDeletesItsUnderscoreTwin) {
    ASSERT_TRUE(WriteSettingText(u"Settings", u"_OSCheck", u"1"));
    ASSERT_TRUE(WriteSettingText(u"Settings", u"Keep", u"1"));
    // No value is called OSCheck, so the call falls back to the name with an underscore in front
    // and still reports success.
    EXPECT_TRUE(DeleteSettingValue(u"Settings", u"OSCheck"));
    EXPECT_FALSE(SettingValueExists(u"Settings", u"_OSCheck"));
    // False now, since neither spelling is left.
    EXPECT_FALSE(DeleteSettingValue(u"Settings", u"OSCheck"));
    EXPECT_TRUE(SettingValueExists(u"Settings", u"Keep"));

    // With both present only the value of that name goes.
    ASSERT_TRUE(WriteSettingText(u"Settings", u"NewerVersion", u"a"));
    ASSERT_TRUE(WriteSettingText(u"Settings", u"_NewerVersion", u"b"));
    EXPECT_TRUE(DeleteSettingValue(u"Settings", u"NewerVersion"));
    EXPECT_FALSE(SettingValueExists(u"Settings", u"NewerVersion"));
    EXPECT_TRUE(SettingValueExists(u"Settings", u"_NewerVersion"));
}

TEST_F(SettingsStoreTest, DeletingAKeyTakesItsSubkeysButNotItsNeighbours) {
    ASSERT_TRUE(WriteSettingText(u"SuiteUsage", u"oi", u"1"));
    ASSERT_TRUE(WriteSettingText(u"SuiteUsage\\Links\\1", u"lk", u"x"));
    // Shares its first ten characters with the deleted key but is no subkey. Matching by prefix
    // must therefore end at a whole key name or a backslash.
    ASSERT_TRUE(WriteSettingText(u"SuiteUsageExtra", u"oi", u"2"));
    EXPECT_TRUE(DeleteSettingKey(u"SuiteUsage"));
    EXPECT_FALSE(SettingValueExists(u"SuiteUsage", u"oi"));
    EXPECT_FALSE(SettingValueExists(u"SuiteUsage\\Links\\1", u"lk"));
    EXPECT_TRUE(SettingValueExists(u"SuiteUsageExtra", u"oi"));
    EXPECT_FALSE(DeleteSettingKey(u"SuiteUsage"));
}

// Uses the same key and name in both hives with different texts, so a mix-up would show in either
// read.
TEST_F(SettingsStoreTest, MachineAndUserHivesAreSeparate) {
    ASSERT_TRUE(WriteMachineText(u"Distributor", u"Name", u"Shop"));
    ASSERT_TRUE(WriteSettingText(u"Distributor", u"Name", u"Mine"));
    std::u16string text;
    EXPECT_TRUE(ReadMachineText(u"Distributor", u"Name", u"", text));
    EXPECT_EQ(text, u"Shop");
    EXPECT_TRUE(MachineValueExists(u"Distributor", u"Name"));
    EXPECT_FALSE(MachineValueExists(u"Scheduler", u"Task"));
    ASSERT_TRUE(WriteMachineText(u"Scheduler", u"_Task", u"1"));
    // The underscore fallback holds for the machine hive as well.
    EXPECT_TRUE(DeleteMachineValue(u"Scheduler", u"Task"));
    EXPECT_FALSE(MachineValueExists(u"Scheduler", u"_Task"));
    EXPECT_TRUE(ReadSettingText(u"Distributor", u"Name", u"", text));
    EXPECT_EQ(text, u"Mine");
}

TEST_F(SettingsStoreTest, FoldersAreTakenFromTheEnvironmentAtEveryCall) {
    ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 120));
    {
        test::TempDir other;
        // Destroyed before `other`, so the variable points back to the fixture's folder before the
        // temporary folder object goes.
        test::ScopedEnv config("TACTIVO_CONFIG_DIR", other.path().string());
        // The default shows that the 120 stored a moment ago is not remembered from the other
        // folder.
        EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 92);
        ASSERT_TRUE(WriteSettingInt(u"Settings", u"Tempo", 60));
        EXPECT_TRUE(std::filesystem::exists(other / "user.reg"));
    }
    // The 60 went to the other folder, so the first hive still holds 120.
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 120);
    {
        test::ScopedEnv config("TACTIVO_CONFIG_DIR", "");
        test::ScopedEnv xdg("XDG_CONFIG_HOME", (folders.root / "xdg").string());
        // Below XDG_CONFIG_HOME the hive gets a subfolder, whereas TACTIVO_CONFIG_DIR holds
        // user.reg directly.
        EXPECT_EQ(HivePath(HiveRoot::kCurrentUser),
                  folders.root / "xdg" / "Orvalle Software" / "user.reg");
    }
}

TEST_F(SettingsStoreTest, AnUnwritableHiveMakesWritesFail) {
    // A plain file where the hive's folder should be.
    std::ofstream(folders.root / "blocked") << "x";
    // A path that runs through a plain file fails for root too, which taking away permissions
    // would not ensure.
    test::ScopedEnv config("TACTIVO_CONFIG_DIR", (folders.root / "blocked").string());
    EXPECT_FALSE(WriteSettingInt(u"Settings", u"Tempo", 100));
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 92), 92);
}

// The keys are filled from the lowest rank to the highest, so each write has to take over the
// answer: "legacy", then "user", then "machine". With true as the flag the former maker's key is
// left out, which is why the first product entry is found only with false.
TEST_F(SettingsStoreTest, OtherProductsAreFoundInMachineThenUserThenFormerMakerKeys) {
    // Returns void, as ASSERT_TRUE requires. A failure there leaves only this lambda, and the test
    // goes on.
    auto writeProduct = [](HiveRoot root, const char* maker, const char* value) {
        ASSERT_TRUE(UpdateHive(root, [&](Hive& hive) {
            return hive.SetText(std::string("Software\\") + maker + "\\Layermix\\Settings", "Path",
                                value);
        }));
    };
    // Filled beforehand to show that a failed read clears the text instead of leaving the old one.
    std::u16string text = u"stale";
    EXPECT_FALSE(ProductSettingsExist(u"Layermix", false));
    EXPECT_FALSE(ReadProductSetting(false, u"Layermix", u"Path", text));
    EXPECT_EQ(text, u"");

    writeProduct(HiveRoot::kCurrentUser, "Orvalle Legacy", "legacy");
    EXPECT_FALSE(ProductSettingsExist(u"Layermix", true));
    EXPECT_TRUE(ProductSettingsExist(u"Layermix", false));
    EXPECT_FALSE(ReadProductSetting(true, u"Layermix", u"Path", text));
    EXPECT_TRUE(ReadProductSetting(false, u"Layermix", u"Path", text));
    EXPECT_EQ(text, u"legacy");

    writeProduct(HiveRoot::kCurrentUser, "Orvalle Software", "user");
    EXPECT_TRUE(ProductSettingsExist(u"Layermix", true));
    EXPECT_TRUE(ReadProductSetting(false, u"Layermix", u"Path", text));
    EXPECT_EQ(text, u"user");

    writeProduct(HiveRoot::kLocalMachine, "Orvalle Software", "machine");
    EXPECT_TRUE(ReadProductSetting(true, u"Layermix", u"Path", text));
    EXPECT_EQ(text, u"machine");
    EXPECT_FALSE(ProductSettingsExist(u"Practisio", false));
}

}  // namespace
}  // namespace tactivo
