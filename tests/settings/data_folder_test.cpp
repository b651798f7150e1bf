/*
 * Checks where the program keeps its data and documents, and how the default metronome sounds get
 * there. The folder functions take their answers from environment variables, so the tests point
 * those variables into a temporary tree and compare the paths that come back. The sound tests
 * cover the order of the source folders, the rule that a file already present stays, and a copy
 * cut short by a full disk.
 */
#include "settings/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "settings/default_sounds.h"
#include "settings/full_disk.h"
#include "settings/scoped_folders.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;

TEST(DataFolderTest, IsCreatedWhereTheEnvironmentSaysAtEveryCall) {
    test::TempDir root;
    {
        // Neither "a" nor "b" exists yet, so the whole chain of folders has to be made by the call
        // itself.
        test::ScopedEnv data("TACTIVO_DATA_DIR", (root / "a" / "b").string());
        EXPECT_EQ(DataFolder(), root / "a" / "b");
        EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
        EXPECT_EQ(DataSubfolder(kUserPresetFolder), root / "a" / "b" / "UserPreset");
        EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "UserPreset"));
    }
    // An empty variable counts as unset, so the lookup moves on to XDG_DATA_HOME and adds the two
    // program folders below it.
    test::ScopedEnv data("TACTIVO_DATA_DIR", "");
    test::ScopedEnv xdg("XDG_DATA_HOME", (root / "share").string());
    EXPECT_EQ(DataFolder(), root / "share" / "Orvalle Software" / "Tactivo");
    EXPECT_TRUE(fs::is_directory(DataFolder()));
    EXPECT_EQ(UserAppDataFolder(), root / "share");
}

TEST(DataFolderTest, MissingDefaultSoundsAreCopiedAndPresentOnesKept) {
    test::TempDir root;
    const fs::path build = root / "build", installed = root / "installed", target = root / "target";
    fs::create_directories(build);
    fs::create_directories(installed);
    fs::create_directories(target);
    std::ofstream(build / "accent.wav") << "build accent";
    std::ofstream(installed / "accent.wav") << "installed accent";
    std::ofstream(installed / "beat.wav") << "installed beat";
    std::ofstream(installed / "readme.txt") << "not a sound";
    std::ofstream(target / "click.wav") << "user's own click";

    // Sources are tried in order and the first one holding a file wins: accent.wav comes from
    // build although installed has one too. The folder "none" does not exist and is passed over,
    // and beat.wav is found only in installed.
    CopyMissingDefaultSounds({build, root / "none", installed}, target);
    EXPECT_EQ(ReadFileText(target / "accent.wav"), "build accent");
    EXPECT_EQ(ReadFileText(target / "beat.wav"), "installed beat");
    EXPECT_EQ(ReadFileText(target / "click.wav"), "user's own click");
    EXPECT_FALSE(fs::exists(target / "readme.txt"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target)) ++files;
    EXPECT_EQ(files, 3u);  // no temporary copies left
}

TEST(DataFolderTest, ACopyThatRunsOutOfSpaceLeavesNothingAndSaysWhy) {
    test::FreshSettingsFolders folders;
    const fs::path metronome = DataFolder() / "metronome";
    std::string trouble;
    {
        // DefaultSoundsTrouble() does the copying as well as the reporting, so the limit has to be
        // in force around the call. The inner block ends it before the second attempt below.
        test::ScopedFullDisk full(100);
        trouble = DefaultSoundsTrouble();
    }
    EXPECT_NE(trouble.find("No space left on device"), std::string::npos) << trouble;
    EXPECT_NE(trouble.find(metronome.string()), std::string::npos) << trouble;
    // A default-constructed iterator is the end iterator, so equality means the folder is empty.
    // The folder itself must exist, or the constructor throws.
    EXPECT_EQ(fs::directory_iterator(metronome), fs::directory_iterator()) << "litter left behind";

    // With room again the sounds go in, and nothing is the matter any more.
    EXPECT_EQ(DefaultSoundsTrouble(), "");
    for (const char* name : {"accent.wav", "beat.wav", "click.wav"}) {
        EXPECT_TRUE(fs::is_regular_file(metronome / name)) << name;
    }
}

TEST(DataFolderTest, ARunFromTheBuildTreePrefersTheBuildTreesSounds) {
    const auto sources = DefaultSoundSources();
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(sources.front(), fs::path(TACTIVO_BINARY_DIR) / "share" / "tactivo" / "metronome");
}

TEST(DataFolderTest, DocumentsComeFromUserDirsElseHome) {
    test::TempDir root;
    test::ScopedEnv home("HOME", (root / "home").string());
    test::ScopedEnv config("XDG_CONFIG_HOME", (root / "config").string());
    fs::create_directories(root / "config");
    // There is no user-dirs.dirs in the config folder yet, so the home folder is the answer.
    EXPECT_EQ(SharedDocumentsFolder(), root / "home");

    // $HOME is replaced by the variable's value and an absolute path is taken as it is. "$HOME/"
    // must give the home folder without a trailing slash, since the two paths compare unequal. A
    // relative path is not accepted and falls back to home.
    const struct {
        const char* line;
        fs::path expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", root / "home" / "Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"", root / "home"},
        {"XDG_DOCUMENTS_DIR=\"relative\"", root / "home"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary: it truncates the previous case's file and closes at the end
        // of the statement, so the text is on disk before the next call reads it.
        std::ofstream(root / "config" / "user-dirs.dirs")
            << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            << c.line << "\n";
        EXPECT_EQ(SharedDocumentsFolder(), c.expected) << c.line;
    }
}

}  // namespace
}  // namespace tactivo
