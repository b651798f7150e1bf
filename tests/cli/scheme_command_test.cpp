/*
 * Runs the command line's scheme actions (save, list, change, apply, delete) against fresh
 * settings folders and checks exit status, output and stored files. Each test starts with two
 * short wave files and no schemes, saves what it needs, then acts on it by name in a different
 * letter case to show that lookup ignores case. The number printed by a save is also the name of
 * the stored record, which one test opens directly. Refused commands must leave the scheme folder
 * as it was, and an apply that fails on a full disk must leave the current sounds as they were.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/unique_fd.h"
#include "cli/cli_runner.h"
#include "presets/current_sounds.h"
#include "presets/sound_scheme_record.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "settings/scoped_folders.h"
#include "base/text_encoding.h"
#include "support/file_text.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> SchemeFiles() { return test::FolderFiles(SoundSchemeFolder()); }

void Expect(const std::vector<std::string>& args, const std::string& out) { test::ExpectCliOutput(args, out); }

class SchemeCommandTest : public testing::Test {
protected:
    // The sounds last 4410 / 44100 = 100 ms and 2205 / 44100 = 50 ms, both inside the range above
    // 0 and below 250 ms that a scheme accepts.
    SchemeCommandTest() {
        test::WriteWave16(tick, 44100, 1, test::ToneSamples(4410, 44100));
        test::WriteWave16(tock, 44100, 1, test::ToneSamples(2205, 44100));
    }

    // Must stay the first member: the two paths below are built from its root, and members are
    // initialised in the order they are declared.
    test::FreshSettingsFolders folders;
    fs::path tick = folders.root / "tick.wav";
    fs::path tock = folders.root / "tock.wav";
};

TEST_F(SchemeCommandTest, SaveStoresFullPathsAndListShowsThem) {
    Expect({"scheme", "list"}, "");
    // A relative name is stored as the full path it stands for.
    const std::string relative = fs::relative(tock, fs::current_path()).string();
    // The spaces around the name are dropped before it is stored, as the list below shows.
    Expect({"scheme", "save", " Wood ", "--accent", tick.string(), "--click", relative}, "1\n");
    Expect({"scheme", "save", "Default"}, "2\n");
    // Rows are ordered by name, not by number. The columns are name, accent, beat, click and
    // number, and an unset sound leaves its column empty.
    Expect({"scheme", "list"}, "Default\t\t\t\t2\n"
                               "Wood\t" + tick.string() + "\t\t" + tock.string() + "\t1\n");
    RecordFile record;
    ASSERT_TRUE(record.Open(SoundSchemeFolder(), u"1"));
    EXPECT_EQ(record.GetText(kSchemeClickKey), Utf16FromPath(tock));
}

TEST_F(SchemeCommandTest, RefusalsSayWhyAndWriteNothing) {
    Expect({"scheme", "save", "Wood", "--accent", tick.string()}, "1\n");
    Expect({"scheme", "save", "Metal"}, "2\n");
    // Taken after both saves, so the refused cases are compared with a folder that already holds
    // two schemes.
    const auto before = SchemeFiles();
    const fs::path quarter = folders.root / "quarter.wav";
    const fs::path empty = folders.root / "empty.wav";
    const fs::path text = folders.root / "notes.wav";
    // Exactly 11025 / 44100 = 250 ms, which shows that the upper limit itself is refused.
    test::WriteWave16(quarter, 44100, 1, test::ToneSamples(11025, 44100));
    test::WriteWave16(empty, 44100, 1, {});
    test::WriteFileText(text, "not a sound\n");
    const std::string taken =
        "tactivo-cli: A sound scheme with same name already exists, please enter a different name.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"scheme", "save", "  "}, "tactivo-cli: Please enter the scheme name.\n"},
        {{"scheme", "save", "WOOD"}, taken},
        {{"scheme", "change", "metal", "--name", "wood"}, taken},
        {{"scheme", "save", "New", "--beat", quarter.string()},
         "tactivo-cli: --beat '" + quarter.string() + "' cannot be used: 250 ms: a sound must be shorter than 250 ms\n"},
        {{"scheme", "save", "New", "--accent", empty.string()},
         "tactivo-cli: --accent '" + empty.string() + "' cannot be used: 0 ms: a sound must be longer than 0 ms\n"},
        {{"scheme", "change", "Wood", "--click", text.string()},
         "tactivo-cli: --click '" + text.string() + "' cannot be used: it is not a sound file Tactivo can read\n"},
        {{"scheme", "save", "New", "--click", (folders.root / "gone.wav").string()},
         "tactivo-cli: --click '" + (folders.root / "gone.wav").string() + "' cannot be used: the file cannot be opened\n"},
        {{"scheme", "apply", "Brass"}, "tactivo-cli: no sound scheme named 'Brass'\n"},
        {{"scheme", "change", "Brass"}, "tactivo-cli: no sound scheme named 'Brass'\n"},
        {{"scheme", "delete", "Brass"}, "tactivo-cli: no sound scheme named 'Brass'\n"},
    };
    // Status 2 marks a refused command. The folder is compared after each case, so a write is
    // pinned to the arguments that caused it.
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 2) << test::JoinedArgs(c.args);
        EXPECT_EQ(run.err, c.err) << test::JoinedArgs(c.args);
        EXPECT_EQ(run.out, "") << test::JoinedArgs(c.args);
        EXPECT_EQ(SchemeFiles(), before) << test::JoinedArgs(c.args);
    }
}

TEST_F(SchemeCommandTest, ChangeKeepsWhatIsLeftOutAndAnEmptyFileIsTheDefault) {
    Expect({"scheme", "save", "Wood", "--accent", tick.string(), "--beat", tock.string()}, "1\n");
    // Three rules in one command: a scheme may take its own name in another case without counting
    // as a duplicate, an empty path clears a sound, and the beat, which is not mentioned, stays.
    Expect({"scheme", "change", "WOOD", "--name", "wood", "--accent", "", "--click", tick.string()}, "1\n");
    Expect({"scheme", "list"}, "wood\t\t" + tock.string() + "\t" + tick.string() + "\t1\n");
}

TEST_F(SchemeCommandTest, ApplyCopiesAllThreePathsIntoTheCurrentSounds) {
    // Accent and click are filled first so that the empty paths of the scheme have something to
    // overwrite; without them a skipped copy would go unnoticed.
    SetCurrentSound(SoundSlot::kAccent, u"/old/accent.wav");
    SetCurrentSound(SoundSlot::kClick, u"/old/click.wav");
    Expect({"scheme", "save", "Beat only", "--beat", tick.string()}, "1\n");
    Expect({"scheme", "apply", "beat ONLY"}, "");
    const SoundFileSet current = ReadCurrentSounds();
    EXPECT_EQ(current.accent, u"");
    EXPECT_EQ(current.beat, Utf16FromPath(tick));
    EXPECT_EQ(current.click, u"");
}

TEST_F(SchemeCommandTest, ApplyOnAFullDiskSaysSoExitsOneAndKeepsTheCurrentSounds) {
    // A real full disk for the program: a tiny tmpfs over the data folder, filled up.
    const fs::path data = folders.root / "data";
    fs::create_directories(data);
    if (::mount("tactivo-test", data.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root); the record tests fake the full disk";
    }
    // Unmounts on every way out of the test, including a failed check. As a local it is destroyed
    // before the fixture's folders, so the mount is gone by the time they are. MNT_DETACH lets the
    // unmount succeed even if something still has the folder in use.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{data};
    // Has to follow the mount, which would otherwise hide a file written earlier. The scheme is
    // saved before the disk is filled for a similar reason: it needs the room.
    SetCurrentSound(SoundSlot::kAccent, u"/old/accent.wav");
    const fs::path options = DataSubfolder(kMiscFolder) / "Options.dat";
    const std::string before = test::ReadFileText(options);
    Expect({"scheme", "save", "Wood", "--accent", tick.string()}, "1\n");
    {
        UniqueFd filler(::open((data / "filler").c_str(), O_WRONLY | O_CREAT, 0600));
        const std::string block(4096, 'x');
        // Whole blocks use up most of the space quickly, then single bytes take what is left, so
        // that not even a small write fits. Closing the file at the end of the scope keeps its
        // space taken.
        while (::write(filler.Get(), block.data(), block.size()) > 0) {
        }
        while (::write(filler.Get(), block.data(), 1) > 0) {
        }
    }
    const test::CliResult run = test::RunCli({"scheme", "apply", "wood"});
    // A failure of the system gives status 1, unlike the 2 of a refused command.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadFileText(options), before);
}

TEST_F(SchemeCommandTest, DeleteRemovesTheScheme) {
    Expect({"scheme", "save", "Wood"}, "1\n");
    Expect({"scheme", "delete", "wood"}, "");
    EXPECT_TRUE(SchemeFiles().empty());
}

}  // namespace
}  // namespace tactivo
