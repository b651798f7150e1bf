/*
 * Checks that a file is replaced as a whole or not at all, and that no temporary file stays
 * behind. A ReplacingFile is opened, written through its descriptor or Write, and takes the
 * target's place at Commit; destroyed without one, it leaves the target alone. The tests compare
 * the target's text and the folder's full listing afterwards. The last part covers temporaries
 * left by processes that have ended, which a later ReplaceFileContent in the same folder clears
 * away.
 */
#include "base/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_replacement.h"
#include "base/unique_fd.h"
#include "support/file_text.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    // The iterator also returns names that start with a dot, so a leftover temporary shows up. Its
    // order is unspecified, which does not matter to callers that expect a single name.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Any name the file system takes can be a target: the temporary name beside it must fit too.
TEST(ReplacingFileTest, ReplacesTargetsOfEveryLengthTheFileSystemTakes) {
    // 255 bytes is the usual limit for one name, so a temporary name made by adding to the
    // target's would not fit. The last case reaches it with 1 + 127 * 2 bytes, where a cut at an
    // arbitrary byte could split a letter.
    const struct {
        std::string what;
        std::string name;
    } cases[] = {
        {"short", "index.csv"},
        {"240 bytes", std::string(237, 'k') + ".vq"},
        {"255 bytes", std::string(252, 'k') + ".vq"},
        {"255 bytes of two-byte letters", std::string(1, 'k') + [] {
             std::string letters;
             for (int i = 0; i < 127; ++i) letters += "\xC3\xA9";
             return letters;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that the listing below can expect exactly one name.
        test::TempDir folder("tactivo-replacing-file");
        const fs::path target = folder.path() / c.name;
        test::WriteFileText(target, "old");
        ReplacingFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(WriteAll(file.Fd(), "new"));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(test::ReadFileText(target), "new");
        EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{c.name});
    }
}

TEST(ReplacingFileTest, WithoutCommitTheTargetStaysAndNothingIsLeftBeside) {
    test::TempDir folder("tactivo-replacing-file");
    const fs::path target = folder.path() / "sound.wav";
    test::WriteFileText(target, "old");
    {
        // The inner scope ends without Commit, so the destructor has to remove the half-written
        // temporary before the checks run.
        ReplacingFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(WriteAll(file.Fd(), "half"));
    }
    EXPECT_EQ(test::ReadFileText(target), "old");
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"sound.wav"});
}

TEST(ReplacingFileTest, AReplacedFileKeepsItsPermissionsAndALinkStays) {
    test::TempDir folder("tactivo-replacing-file");
    const fs::path real = folder.path() / "real.csv";
    const fs::path link = folder.path() / "link.csv";
    test::WriteFileText(real, "old");
    // Mode 0440 differs from what a newly created file normally gets, so the check at the end can
    // tell kept permissions from default ones.
    fs::permissions(real, fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink("real.csv", link);
    ReplacingFile file(link);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new"));
    ASSERT_TRUE(file.Commit());
    // symlink_status does not follow the link; had Commit replaced the link itself, a regular file
    // would stand here and real.csv would still say "old".
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(test::ReadFileText(real), "new");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::group_read);
}

TEST(ReplacingFileTest, AFullDiskFailsTheWriteAndLeavesTheOldFile) {
    test::TempDir folder("tactivo-replacing-file");
    const fs::path target = folder.path() / "index.csv";
    test::WriteFileText(target, "old");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.Open());
        // Starts after Open, so the temporary exists and it is the write that fails. Declared
        // after `file`, it ends first, and the clean-up runs without the simulated full disk.
        test::ScopedFullDisk full(2);
        EXPECT_FALSE(file.Write("new"));
    }
    EXPECT_EQ(test::ReadFileText(target), "old");
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"index.csv"});
}

// Another writer may fill the temporary name with its own complete file.
TEST(ReplacingFileTest, CommitsAFileAnotherWriterPutAtTheTemporaryName) {
    test::TempDir folder("tactivo-replacing-file");
    const fs::path target = folder.path() / "sound.wav";
    ReplacingFile file(target);
    // Nothing has been opened yet, so there is nothing to put in place and Commit must report
    // failure.
    EXPECT_FALSE(file.Commit());
    ASSERT_TRUE(file.Open());
    {
        // The second writer's target is the first one's temporary, so its Commit puts another file
        // under that name, apart from the descriptor `file` holds.
        ReplacingFile other(file.TemporaryPath());
        ASSERT_TRUE(other.Open());
        ASSERT_TRUE(other.Write("whole"));
        ASSERT_TRUE(other.Commit());
    }
    // Commit goes by the name and not by the open descriptor: `file` wrote nothing itself, yet the
    // target ends up with "whole".
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(test::ReadFileText(target), "whole");
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"sound.wav"});
}

}  // namespace
}  // namespace tactivo

namespace tactivo {
namespace {

// A process id that has certainly ended: a child that exited and was reaped.
pid_t EndedProcessId() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stdio flushing that the child inherited from the test
    // program. The parent's waitpid then reaps it; until that, the id would still count as an
    // existing process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(StaleTemporariesTest, TheNextWriteInAFolderRemovesOnlyThoseOfEndedProcesses) {
    test::TempDir dir("tactivo-stale");
    const std::string ended = std::to_string(EndedProcessId());
    // A file goes only if its whole name has the form .tactivo-<process id>-<number>.tmp and that
    // process has ended. The kept ones fail one of the two: the test itself, its parent and
    // process 1 are running, and the others lack the number, a numeric id, the leading dot or the
    // .tmp ending.
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {".tactivo-" + ended + "-0.tmp", false},
        {".tactivo-" + ended + "-17.tmp", false},
        {".tactivo-" + std::to_string(::getpid()) + "-999.tmp", true},  // this process
        {".tactivo-" + std::to_string(::getppid()) + "-3.tmp", true},   // another one, running
        {".tactivo-1-3.tmp", true},
        {".tactivo-" + ended + ".tmp", true},  // not a name of ours
        {".tactivo-x-3.tmp", true},
        {"tactivo-" + ended + "-3.tmp", true},
        {".tactivo-" + ended + "-3.wav", true},
    };
    for (const auto& c : cases) test::WriteFileText(dir / c.name, "left");
    // Writing an unrelated file is what sets off the clean-up, so the leftovers must be in place
    // before this call.
    ASSERT_TRUE(ReplaceFileContent(dir / "record.dat", "written"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(dir / c.name), c.kept);
    }
    EXPECT_EQ(test::ReadFileText(dir / "record.dat"), "written");
}

}  // namespace
}  // namespace tactivo
