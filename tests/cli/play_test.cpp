/*
 * Runs tactivo-cli play and devices as child processes and checks their exit status, beat display
 * and messages. Playback goes to Silent Output, so the tests need no sound hardware. Tests that
 * depend on the sound system point ALSA_CONFIG_PATH at an empty file, which the child inherits:
 * OpenWatch then tells whether the child opened it, and the lack of a default device makes the
 * first choice fail. These tests also use fresh settings folders, because a stored device would
 * change what play picks.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

// The form in which devices are listed and stored. On the command line the name is also accepted
// without the bracketed part.
const std::string kSilentOutput = "[MME] Silent Output";

// Returns the last line that has text, without its newline. For "a\nb\n" the last other character
// is at 2 and the newline before it at 1, which gives "b". Text that is empty or only newlines
// gives an empty string.
std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(PlayTest, PlaysOnSilentOutputForTheSecondsAskedAndStopsCleanly) {
    // At the default 92 bpm a beat lasts about 0.65 seconds, so two seconds are enough for the
    // second beat.
    const test::CliResult run = test::RunCli({"play", "--device", kSilentOutput, "--seconds", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::size_t first = run.out.find("beat 1/4 >");
    const std::size_t second = run.out.find("beat 2/4");
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(second, std::string::npos) << run.out;
    EXPECT_LT(first, second) << run.out;
    // The display is registered while playing: its very first line shows the first beat.
    EXPECT_EQ(run.out.rfind("92 bpm Andante  measure 4  subdivision None  beat 1/4 > bar 1\n", 0), 0u) << run.out;
    EXPECT_NE(LastLine(run.out).find("stopped"), std::string::npos) << run.out;
}

TEST(PlayTest, EndOfInputIsNoStopButASignalIsAndStillExitsZero) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // No --seconds, so only the signal can end the play. At 280 bpm the second beat comes
        // after about 0.21 seconds, which keeps the wait short.
        test::CliProcess play({"play", "--device", kSilentOutput, "--tempo", "280"});
        // Input is /dev/null: were its end a stop request, the second beat would never come.
        ASSERT_TRUE(play.OutputSoFar([](const std::string& out) { return out.find("beat 2/4") != std::string::npos; }))
            << signal;
        // Sent only after the second beat was seen, so the signal meets a running playback and not
        // a program still starting.
        play.Signal(signal);
        const test::CliResult run = play.Wait();
        EXPECT_EQ(run.status, 0) << signal << run.err;
        EXPECT_NE(LastLine(run.out).find("stopped"), std::string::npos) << signal << run.out;
    }
}

TEST(PlayTest, OptionsApplyToThePlayback) {
    // The tempo of 300 is above the range and must show as 280 below; the other options must show
    // as given.
    const test::CliResult run = test::RunCli(
        {"play", "--device", "Silent Output", "--seconds", "0.5", "--tempo", "300", "--measure", "7(3+4)", "--subdiv", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("280 bpm Prestissimo  measure 7(3+4)  subdivision 3  beat 1/7 >"), std::string::npos)
        << run.out;
}

TEST(PlayTest, DeviceThatDoesNotExistSaysWhichAndHowToListThem) {
    const test::CliResult run = test::RunCli({"play", "--device", "[MME] Nowhere", "--seconds", "1"});
    EXPECT_EQ(run.status, 2) << "a wrong command line, like any other";
    EXPECT_NE(run.err.find("[MME] Nowhere"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tactivo-cli devices"), std::string::npos) << run.err;
}

// Notices a file being opened, by anyone, from its construction on.
class OpenWatch {
public:
    // Non-blocking, so that reading an empty queue returns at once instead of hanging the test
    // when nothing was opened.
    explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // The watch is set on an existing file, so the file has to be written before the watch is
        // made.
        EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN), 0) << path;
    }
    ~OpenWatch() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Whether it was opened since the last call.
    bool Opened() {
        // Aligned for inotify_event because the kernel fills the buffer with those structures.
        alignas(inotify_event) char events[4096];
        // The loop reads until the queue is empty, so events seen by this call cannot count in the
        // next one.
        bool opened = false;
        while (::read(fd_, events, sizeof events) > 0) opened = true;
        return opened;
    }

private:
    int fd_;
};

TEST(PlayTest, SilentOutputPlaysWithoutLoadingTheSoundSystemsConfiguration) {
    test::FreshSettingsFolders folders;
    test::TempDir alsa("tactivo-alsa");
    const std::string config = (alsa / "alsa.conf").string();
    test::WriteFileText(config, "");
    const test::ScopedEnv configPath("ALSA_CONFIG_PATH", config);
    // Made after the file was written, so the test's own opening of it is not counted.
    OpenWatch watch(config);

    const test::CliResult listed = test::RunCli({"devices"});
    EXPECT_EQ(LastLine(listed.out), kSilentOutput) << listed.out;
    // Shows that the watch does notice a command that loads the configuration; without this the
    // checks below could pass for the wrong reason. The call also empties the queue for them.
    ASSERT_TRUE(watch.Opened()) << "listing the devices reads ALSA's configuration";

    struct Case {
        // The device in the settings. It is empty where the arguments name the device, and set in
        // the last case, which has no --device.
        std::u16string stored;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {u"", {"play", "--device", "Silent Output", "--seconds", "0.3"}},
        {u"", {"play", "--device", kSilentOutput, "--seconds", "0.3"}},
        // In any capitals of A-Z, as device names are compared everywhere.
        {u"", {"play", "--device", "SILENT output", "--seconds", "0.3"}},
        {u"", {"play", "--device", "[mme] silent OUTPUT", "--seconds", "0.3"}},
        {u"[MME] Silent Output", {"play", "--seconds", "0.3"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteSettingText(u"Settings", u"SoundOutDevice", c.stored));
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 0) << test::JoinedArgs(c.args) << run.err;
        EXPECT_NE(run.out.find("beat 1/4 >"), std::string::npos) << run.out;
        EXPECT_FALSE(watch.Opened()) << test::JoinedArgs(c.args);
    }
}

// A machine without sound hardware: an empty sound system configuration has no default device.
TEST(PlayTest, AFallbackDevicePlaysWhenTheFirstCannotBeOpenedAndSaysSo) {
    test::FreshSettingsFolders folders;
    test::TempDir alsa("tactivo-alsa");
    const std::string config = (alsa / "alsa.conf").string();
    test::WriteFileText(config, "");
    const test::ScopedEnv configPath("ALSA_CONFIG_PATH", config);
    const std::string noDefault = "tactivo-cli: cannot open output device '[MME] Default Playback Device'";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the first line
        bool plays;
    };
    // In turn: no fallback, so the play fails; a fallback that takes over and is announced, with
    // status 0; and a first device that opens, so the fallback is neither used nor mentioned.
    const Case cases[] = {
        {{"play", "--seconds", "0.3"}, 1, noDefault + " (run 'tactivo-cli devices' to list the others)", false},
        {{"play", "--fallback-device", "Silent Output", "--seconds", "0.3"},
         0,
         noDefault + "; playing on 'Silent Output' instead (no sound; the beat display runs)",
         true},
        {{"play", "--device", kSilentOutput, "--fallback-device", "Silent Output", "--seconds", "0.3"}, 0, "", true},
    };
    for (const Case& c : cases) {
        const test::CliResult run = test::RunCli(c.args);
        SCOPED_TRACE(test::JoinedArgs(c.args));
        EXPECT_EQ(run.status, c.status) << run.err;
        // Without a newline, find returns npos and substr keeps the whole text, so an empty error
        // output compares equal to the empty string.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
        EXPECT_EQ(run.out.find("beat 1/4 >") != std::string::npos, c.plays) << run.out;
    }
}

TEST(PlayTest, AFallbackDeviceThatDoesNotExistIsRefusedBeforePlaying) {
    const test::CliResult run =
        test::RunCli({"play", "--device", kSilentOutput, "--fallback-device", "Nowhere", "--seconds", "0.3"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("no output device 'Nowhere'"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(DevicesTest, ListsTheDefaultFirstAndSilentOutputInTheStoredForm) {
    const test::CliResult run = test::RunCli({"devices"});
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this means that the
    // output begins with the default device.
    EXPECT_EQ(run.out.rfind("[MME] Default Playback Device\n", 0), 0u) << run.out;
    EXPECT_EQ(LastLine(run.out), kSilentOutput) << run.out;
}

}  // namespace
}  // namespace tactivo
