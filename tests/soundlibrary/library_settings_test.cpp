/*
 * Checks how the sound library's settings are read: the cache root, the scramble byte and the base
 * URL, each of which can be absent or unusable in the store. The tests write a raw value, call the
 * reading function and compare its answer. The settings outlive a test, so the fixture clears them
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/settings_store.h"
#include "base/text_encoding.h"
#include "soundlibrary/library_settings.h"
#include "soundlibrary/scrambled_file.h"
#include "soundlibrary/sound_library.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

class LibrarySettingsTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        DeleteSettingKey(kLibrarySettingsKey);
        // Reading the cache root stores the default it falls back to, so even a test that writes
        // nothing would leave a value behind. Empty text counts as unset.
        WriteUserKeyText(kCacheLocationKey, kCacheLocationValue, u"");
    }
};

TEST_F(LibrarySettingsTest, TheCacheRootDefaultsBelowTheDataHomeAndIsWrittenBack) {
    const fs::path expected =
        test::IsolatedRoot() / "home/.local/share/Orvalle Software/Stock/Audio";
    EXPECT_EQ(LibraryCacheRoot(), expected);
    std::u16string stored;
    ASSERT_TRUE(ReadUserKeyText(kCacheLocationKey, kCacheLocationValue, u"", stored));
    EXPECT_EQ(stored, Utf16FromPath(expected));

    WriteUserKeyText(kCacheLocationKey, kCacheLocationValue, u"/srv/stock");
    EXPECT_EQ(LibraryCacheRoot(), fs::path("/srv/stock"));
    // A relative path would depend on the working directory, so it is not used and the default
    // comes back.
    WriteUserKeyText(kCacheLocationKey, kCacheLocationValue, u"relative/stock");
    EXPECT_EQ(LibraryCacheRoot(), expected);
}

TEST_F(LibrarySettingsTest, TheScrambleByteIsADecimalByteOrTheDefault) {
    const struct {
        std::u16string stored;
        std::uint8_t byte;
    } cases[] = {
        {u"", kDefaultScrambleByte}, {u"0", 0},   {u"90", 90},
        {u"255", 255},               {u"256", kDefaultScrambleByte}, {u"-1", kDefaultScrambleByte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored.begin(), c.stored.end()));
        WriteSettingText(kLibraryScrambleByteSetting.subkey, kLibraryScrambleByteSetting.name, c.stored);
        EXPECT_EQ(LibraryScrambleByte(), c.byte);
    }
}

TEST_F(LibrarySettingsTest, TheBaseUrlDefaultsToTheLibraryInstalledWithTheProgram) {
    const std::u16string installed = DefaultLibraryBaseUrl();
    EXPECT_EQ(installed.substr(0, 8), u"file:///");
    EXPECT_TRUE(installed.ends_with(u"/share/tactivo/library"));
    EXPECT_EQ(LibraryBaseUrl(), installed);
    // Both trailing slashes go, so a path that begins with a slash can be appended directly.
    WriteSetting(kLibraryBaseUrlSetting, u"http://127.0.0.1:8000/lib//");
    EXPECT_EQ(LibraryBaseUrl(), u"http://127.0.0.1:8000/lib");
}

TEST_F(LibrarySettingsTest, EachBaseUrlKeepsItsOwnCatalogueBelowTheCacheRoot) {
    const SoundLibrary first = SoundLibrary::FromSettings(u"http://127.0.0.1:8000");
    const SoundLibrary second = SoundLibrary::FromSettings(u"http://127.0.0.1:8001");
    EXPECT_EQ(first.Layout().CacheFolder().parent_path(), LibraryCacheRoot());
    EXPECT_NE(first.Layout().RootIndexFile(), second.Layout().RootIndexFile());
    WriteSetting(kLibraryBaseUrlSetting, u"http://127.0.0.1:8001");
    // Without an argument FromSettings takes the base URL from the setting, and the same address
    // must lead to the same folder as when it is passed in.
    EXPECT_EQ(SoundLibrary::FromSettings().Layout().CacheFolder(), second.Layout().CacheFolder());
}

}  // namespace
}  // namespace tactivo
