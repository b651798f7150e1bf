/*
 * Checks the locking of shared files: how long a refused open retries, which uses exclude each
 * other, and how a missing or taken name is reported. Contention comes from forked processes, with
 * either the parent or a child holding the file. Results come back as return values, with the
 * reason in errno, which is read at once before another call can change it.
 */
#include "settings/shared_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "settings/scoped_folders.h"

namespace tactivo {
namespace {

// With 10000 the six waits add up to 4977, leaving 5023. The next would be 5056, which no longer
// fits, so the list ends. With 1000 they add up to 504, and 512 exceeds the remaining 496.
TEST(SharedFileTest, WaitsDoubleWhileLessThanTheRemainingBudget) {
    EXPECT_EQ(SharingRetryWaitsMs(10000),
              (std::vector<std::int32_t>{79, 158, 316, 632, 1264, 2528}));
    EXPECT_EQ(SharingRetryWaitsMs(1000), (std::vector<std::int32_t>{8, 16, 32, 64, 128, 256}));
    EXPECT_EQ(SharingRetryWaitsMs(0), std::vector<std::int32_t>{});
}

TEST(SharedFileTest, SavingAndLoadingExcludeEachOther) {
    test::TempDir dir;
    const auto path = dir / "1.dat";
    UniqueFd saving = OpenSharedFile(path, SharedOpen::kSave);
    ASSERT_TRUE(saving);

    // Another process is refused while the save lasts, after using up its (small) budget.
    EXPECT_TRUE(test::RunInChildren(1, [&](int) {
        const bool loadRefused =
            !OpenSharedFile(path, SharedOpen::kLoad, 50) && errno == EWOULDBLOCK;
        const bool saveRefused = !OpenSharedFile(path, SharedOpen::kSave, 50);
        const bool deleteRefused = !DeleteSharedFile(path, 50);
        return loadRefused && saveRefused && deleteRefused;
    }));
    saving.Reset();

    UniqueFd loading = OpenSharedFile(path, SharedOpen::kLoad);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(test::RunInChildren(1, [&](int) {
        // Loads may overlap, but a save is refused while one lasts.
        return OpenSharedFile(path, SharedOpen::kLoad, 50) &&
               !OpenSharedFile(path, SharedOpen::kSave, 50);
    }));
}

TEST(SharedFileTest, ALockReleasedWithinTheBudgetIsWaitedFor) {
    test::TempDir dir;
    const auto path = dir / "1.dat";
    std::ofstream(path) << "A=1";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        UniqueFd fd(open(path.c_str(), O_RDWR));
        flock(fd.Get(), LOCK_EX);
        // Sent only after the lock is taken, so the parent cannot try to open the file too early.
        [[maybe_unused]] auto n = write(ready[1], "x", 1);
        usleep(150 * 1000);
        // Ending the process releases the lock, and _exit skips the destructors of objects
        // inherited from the parent, such as `dir`.
        _exit(0);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    // The holder lets go long before the default budget runs out.
    EXPECT_TRUE(OpenSharedFile(path, SharedOpen::kLoad));
    int status = 0;
    waitpid(holder, &status, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST(SharedFileTest, LoadingNeedsAnExistingFileAndCreatingAFreshName) {
    test::TempDir dir;
    EXPECT_FALSE(OpenSharedFile(dir / "none.dat", SharedOpen::kLoad));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(DeleteSharedFile(dir / "none.dat"));
    ASSERT_TRUE(CreateSharedFile(dir / "1.dat"));
    EXPECT_FALSE(CreateSharedFile(dir / "1.dat"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(DeleteSharedFile(dir / "1.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "1.dat"));
}

}  // namespace
}  // namespace tactivo
