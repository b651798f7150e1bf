/*
 * Checks how a starting copy takes, waits for and gives up the lock file. Two lock objects on one
 * path stand for two starts, and the injected sleep function replaces real waiting, so the retry
 * schedule can be measured without delay.
 */
#include "app/startup_lock.h"

#include <gtest/gtest.h>
#include <vector>

#include "support/temp_dir.h"

namespace tactivo {
namespace {

using namespace std::chrono_literals;

struct LockFixture : testing::Test {
    // The folder has to be declared before the path, which is built from it during member
    // initialisation.
    test::TempDir dir{"startup-lock"};
    std::string path = (dir / "TactivoStarting.lock").string();
    std::vector<std::chrono::milliseconds> sleeps;
    // Notes the requested pause and returns at once.
    StartupLock::Sleep record = [this](std::chrono::milliseconds d) { sleeps.push_back(d); };
};

TEST_F(LockFixture, FreeLockIsTakenAtOnce) {
    StartupLock lock(path, record);
    EXPECT_TRUE(lock.Acquire());
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(lock.Acquire()) << "holding it already counts as success";
}

TEST_F(LockFixture, HeldLockIsRetriedEvery50MsUntilTheBudgetIsSpent) {
    StartupLock first(path);
    ASSERT_TRUE(first.Acquire());
    StartupLock second(path, record);
    EXPECT_FALSE(second.Acquire(500ms));
    EXPECT_FALSE(second.IsHeld());
    ASSERT_FALSE(sleeps.empty());
    std::chrono::milliseconds slept{0};
    for (auto d : sleeps) {
        EXPECT_EQ(d, StartupLock::kRetryStep);
        slept += d;
    }
    // The pauses must stay below the budget but use nearly all of it. With a step of 50 ms, nine
    // pauses (450) or eight (400) pass, while ten (500) or seven (350) fail.
    EXPECT_LT(slept, 500ms);
    EXPECT_GE(slept, 500ms - 2 * StartupLock::kRetryStep);
}

TEST_F(LockFixture, ReleasedLockGoesToTheWaitingStart) {
    StartupLock first(path);
    ASSERT_TRUE(first.Acquire());
    // The first copy finishes placing its window while the second one waits.
    StartupLock second(path, [&](std::chrono::milliseconds) { first.Release(); });
    // The first try fails, the pause releases the other lock, and the next try succeeds.
    EXPECT_TRUE(second.Acquire());
    EXPECT_FALSE(first.IsHeld());
}

TEST_F(LockFixture, DestructionReleases) {
    {
        StartupLock first(path);
        ASSERT_TRUE(first.Acquire());
    }
    // A budget of 0 ms leaves no time for retries, so the lock has to be free already.
    StartupLock second(path, record);
    EXPECT_TRUE(second.Acquire(0ms));
}

TEST_F(LockFixture, UnopenableLockFileFailsWithoutWaiting) {
    StartupLock lock((dir / "missing-folder" / "x.lock").string(), record);
    EXPECT_FALSE(lock.Acquire());
    EXPECT_TRUE(sleeps.empty());
}

TEST(StartupLockPath, PrefersTheRuntimeFolder) {
    // The test main points XDG_RUNTIME_DIR at a private folder.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(StartupLock::DefaultPath(), runtime + "/TactivoStarting.lock");
}

}  // namespace
}  // namespace tactivo
