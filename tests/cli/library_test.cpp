#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "audio/fake_wave_out.h"
#include "audio/mp3_source.h"
#include "audio/output_device.h"
#include "audio/sound_player.h"
#include "base/event_loop.h"
#include "base/text_encoding.h"
#include "cli/cli_runner.h"
#include "engine/usable_sound.h"
#include "settings/settings_store.h"
#include "soundlibrary/fetch_file.h"
#include "soundlibrary/library_settings.h"
#include "soundlibrary/scrambled_file.h"
#include "soundlibrary/sound_library.h"
#include "support/file_text.h"
#include "support/proxy_environment.h"
#include "support/static_file_server.h"
#include "support/temp_dir.h"
#include "support/test_task.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::RunCli;
using test::RunLibraryTool;

// Frames per second of the generated sounds; the lengths expected in the listings follow from it,
// 4410 frames being 100 ms.
constexpr std::int32_t kRate = 44100;

// A small library published by tactivo-library from a source tree this test writes.
// Without proxies from the environment: every request stays on the loopback.
class LibraryEndToEndTest : public test::ProxyEnvironment {
protected:
    // The base class goes first, so the proxy variables are dealt with before a command runs. Each
    // test then starts with its own source tree and a finished build of it.
    void SetUp() override {
        ProxyEnvironment::SetUp();
        fs::create_directories(source_ / "drums");
        fs::create_directories(source_ / "music" / "classic");
        // 4410 frames: 100 ms, "0:00.1"; 8820 bytes of WAVE: "0.1" MB.
        test::WriteWave16(source_ / "drums" / "Kick 1.wav", kRate, 1, test::ToneSamples(4410, kRate, 90.0));
        // Two channels of 6615 frames, interleaved: 150 ms, listed as "0:00.2", and 26460 bytes of
        // samples, still listed as "0.1" MB.
        test::WriteWave16(source_ / "drums" / "Snare.wav", kRate, 2, test::ToneSamples(2 * 6615, kRate, 300.0));
        // The space and the two-byte UTF-8 letter make the name go through the index, the command
        // line and, over HTTP, percent-encoding. 8820 frames are 200 ms.
        test::WriteWave16(source_ / "music" / "classic" / "Caf\xC3\xA9 Bell.wav", kRate, 1,
                          test::ToneSamples(8820, kRate, 1500.0));
        // Only Kick 1 has a line, so Snare must be listed with an empty composer and publisher.
        test::WriteFileText(source_ / "drums" / "sounds.csv",
                            "Name,Composer,Publisher\r\nKick 1,Someone,Some Label\r\n");
        // Neither a sound nor sounds.csv, so the build passes over it and no listing shows it. The
        // player test also uses it as a file that is no MP3.
        test::WriteFileText(source_ / "drums" / "notes.txt", "left out");
        const test::CliResult built = RunLibraryTool({"build", source_.string(), output_.string(),
                                                      "--scramble-byte", "90"});
        // A fatal failure in SetUp keeps the test body from running, so no test works on an output
        // folder that was not built.
        ASSERT_EQ(built.status, 0) << built.err;
        // tactivo-cli must unscramble with the library's byte.
        WriteSetting(kLibraryScrambleByteSetting, 90);
    }
    void TearDown() override {
        // The scramble byte lives in the settings store rather than in this object, so it would
        // outlast the test if it were not removed here.
        DeleteSettingKey(kLibrarySettingsKey);
        ProxyEnvironment::TearDown();
    }

    // Takes the arguments by value, so the URL is added to a copy and a caller can use the same
    // list again, as the two downloads below do.
    test::CliResult Cli(std::vector<std::string> args, const std::string& baseUrl) {
        args.push_back("--base-url");
        args.push_back(baseUrl);
        return RunCli(args);
    }

    // Lists, downloads twice and compares, against whichever base URL serves the output.
    void BrowseAndDownload(const std::string& baseUrl) {
        const test::CliResult top = Cli({"library", "list"}, baseUrl);
        ASSERT_EQ(top.status, 0) << top.err;
        EXPECT_EQ(top.out, "drums/\nmusic/\n");

        const test::CliResult drums = Cli({"library", "list", "drums"}, baseUrl);
        ASSERT_EQ(drums.status, 0) << drums.err;
        // The columns are name, length, size in MB, composer, publisher and download mark,
        // separated by tabs. The mark is empty until the sound has been fetched.
        EXPECT_EQ(drums.out,
                  "Kick 1\t0:00.1\t0.1\tSomeone\tSome Label\t\n"
                  "Snare\t0:00.2\t0.1\t\t\t\n");
        EXPECT_EQ(Cli({"library", "list", "music"}, baseUrl).out, "classic/\n");
        // One trailing slash is accepted; the doubled one in the table below is refused.
        EXPECT_EQ(Cli({"library", "list", "music/"}, baseUrl).out, "classic/\n");

        const fs::path wav = dir_ / "bell.wav";
        const std::vector<std::string> get = {"library", "get", "music/classic", "Caf\xC3\xA9 Bell",
                                              "--output", wav.string()};
        const test::CliResult first = Cli(get, baseUrl);
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.out, "Downloaded\n");
        // The published copy is scrambled, so equality with the source shows that the stored byte
        // undid the scrambling and that nothing else changed.
        EXPECT_EQ(ReadFileText(wav), ReadFileText(source_ / "music" / "classic" / "Caf\xC3\xA9 Bell.wav"));
        // The listing is a separate run of the command, so the mark has to be kept between
        // processes.
        EXPECT_EQ(Cli({"library", "list", "music/classic"}, baseUrl).out,
                  "Caf\xC3\xA9 Bell\t0:00.2\t0.1\t\t\tDownloaded\n");

        // With the output file gone, the second get must write it anew and still report a repeat:
        // the mark does not depend on the file the user saved.
        fs::remove(wav);
        const test::CliResult second = Cli(get, baseUrl);
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.out, "Re-Downloaded\n");
        EXPECT_EQ(ReadFileText(wav), ReadFileText(source_ / "music" / "classic" / "Caf\xC3\xA9 Bell.wav"));

        // Requests for a folder or sound that the library does not have. Each must end with status
        // 2 and name what was asked for. "../drums" must not climb out of a folder, and "classic"
        // is found only by its full path, music/classic.
        const struct {
            std::vector<std::string> args;
            std::string named;
        } unknown[] = {
            {{"library", "list", "nothing"}, "nothing"},
            {{"library", "list", "drums/deeper"}, "drums/deeper"},
            {{"library", "list", "../drums"}, "../drums"},
            {{"library", "list", "music//"}, "music//"},
            {{"library", "get", "drums", "Tom", "--output", (dir_ / "tom.wav").string()}, "Tom"},
            {{"library", "get", "classic", "Caf\xC3\xA9 Bell", "--output", (dir_ / "b.wav").string()}, "classic"},
        };
        for (const auto& c : unknown) {
            SCOPED_TRACE(c.named);
            const test::CliResult run = Cli(c.args, baseUrl);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        }
        // A refused get must not leave an empty or partial output file.
        EXPECT_FALSE(fs::exists(dir_ / "tom.wav"));
        EXPECT_FALSE(fs::exists(dir_ / "b.wav"));
    }

    // Declared before the two paths because their initializers use it, and members are initialized
    // in the order of declaration.
    test::TempDir dir_{"tactivo-library-e2e"};
    fs::path source_ = dir_ / "source";
    fs::path output_ = dir_ / "published";
};

TEST_F(LibraryEndToEndTest, APublishedLibraryServedOverHttpListsAndDownloadsByteForByte) {
    test::StaticFileServer server(output_);
    BrowseAndDownload(server.BaseUrl());
    // The sound was fetched twice but requested once: the second get is served without asking the
    // server for the sound again.
    EXPECT_EQ(server.RequestsFor("/music/classic/Caf%C3%A9%20Bell.vq"), 1);
}

TEST_F(LibraryEndToEndTest, TheSameLibraryWorksAsAFolderOnDisk) {
    // The path is absolute and brings its own leading slash, so the URL has three slashes after
    // the colon.
    BrowseAndDownload("file://" + output_.string());
}

TEST_F(LibraryEndToEndTest, AServerThatCannotBeReachedIsAConnectionFailure) {
    test::TempDir empty("tactivo-no-library");
    // The first base is a folder that exists but holds no index. The second is the address of a
    // temporary server over the same empty folder, of which the loop keeps only the string. Both
    // must give the same message and status 1.
    for (const std::string& base : {std::string("file://") + empty.path().string(),
                                    test::StaticFileServer(empty.path()).BaseUrl()}) {
        SCOPED_TRACE(base);
        const test::CliResult run = Cli({"library", "list"}, base);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tactivo-cli: Could not connect to server. Please check your internet "
                           "connection and try again.\n");
    }
}

TEST_F(LibraryEndToEndTest, GetWritesThroughDevicesFifosAndStandardOutput) {
    const std::string base = "file://" + output_.string();
    const std::string bell = ReadFileText(source_ / "music" / "classic" / "Caf\xC3\xA9 Bell.wav");
    const std::vector<std::string> get = {"library", "get", "music/classic", "Caf\xC3\xA9 Bell", "--output"};

    // Completes the shared argument list with one output and leaves the list itself unchanged for
    // the next call.
    auto with = [&](const std::string& output) {
        std::vector<std::string> args = get;
        args.push_back(output);
        return args;
    };
    const test::CliResult toStdout = Cli(with("-"), base);
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    // Compared inside EXPECT_TRUE, so a mismatch does not print the bytes of both sounds into the
    // test log.
    EXPECT_TRUE(toStdout.out == bell);
    // Standard output carries the sound here, so the report has to move to standard error; mixed
    // in, it would corrupt the WAVE data.
    EXPECT_EQ(toStdout.err, "Downloaded\n");
    // The dash must mean standard output and not create a file of that name.
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));

    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    // Started before the command, because opening a FIFO for writing blocks until someone opens it
    // for reading.
    std::thread reader([&] { piped = ReadFileText(fifo); });
    const test::CliResult toFifo = Cli(with(fifo.string()), base);
    // The string is filled by the other thread, so it may be looked at only after the join.
    reader.join();
    ASSERT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_TRUE(piped == bell);
    // Still a FIFO afterwards, so the command wrote into it and did not put a regular file in its
    // place. The check on /dev/null below has the same purpose.
    EXPECT_TRUE(fs::is_fifo(fifo));

    const test::CliResult toNull = Cli(with("/dev/null"), base);
    ASSERT_EQ(toNull.status, 0) << toNull.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The processes share one sound and one set of settings but write to separate files, so a clash
// can only come from what they share.
TEST_F(LibraryEndToEndTest, EightGetsOfOneSoundAtOnceAllSucceed) {
    test::StaticFileServer server(output_);
    std::vector<std::unique_ptr<test::CliProcess>> runs;
    for (int i = 0; i < 8; ++i) {
        // The vector type is spelled out because make_unique cannot deduce it from a braced list.
        // All eight are started before the first is waited for, so that they overlap.
        runs.push_back(std::make_unique<test::CliProcess>(std::vector<std::string>{
            "library", "get", "drums", "Kick 1", "--output", (dir_ / ("kick" + std::to_string(i) + ".wav")).string(),
            "--base-url", server.BaseUrl()}));
    }
    const std::string kick = ReadFileText(source_ / "drums" / "Kick 1.wav");
    for (int i = 0; i < 8; ++i) {
        const test::CliResult run = runs[i]->Wait();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ReadFileText(dir_ / ("kick" + std::to_string(i) + ".wav")) == kick) << i;
    }
}

TEST_F(LibraryEndToEndTest, RefreshListsWhatTheLibraryGainedAndAMissingFolderIsNamed) {
    const std::string base = "file://" + output_.string();
    // Besides checking the starting state, this run loads the index that the later listing without
    // --refresh still shows.
    ASSERT_EQ(Cli({"library", "list", "music/classic"}, base).out, "Caf\xC3\xA9 Bell\t0:00.2\t0.1\t\t\t\n");
    test::WriteWave16(source_ / "music" / "classic" / "Gong.wav", kRate, 1, test::ToneSamples(4410, kRate, 700.0));
    ASSERT_EQ(RunLibraryTool({"build", source_.string(), output_.string(), "--scramble-byte", "90"}).status, 0);
    // The published index already holds Gong, but a plain listing keeps to what it loaded before.
    // Only --refresh reads the index again.
    EXPECT_EQ(Cli({"library", "list", "music/classic"}, base).out, "Caf\xC3\xA9 Bell\t0:00.2\t0.1\t\t\t\n");
    const test::CliResult refreshed = Cli({"library", "list", "music/classic", "--refresh"}, base);
    ASSERT_EQ(refreshed.status, 0) << refreshed.err;
    EXPECT_EQ(refreshed.out, "Caf\xC3\xA9 Bell\t0:00.2\t0.1\t\t\t\nGong\t0:00.1\t0.1\t\t\t\n");

    const fs::path nowhere = dir_ / "nowhere";
    // A folder that does not exist is named in the error, unlike an existing folder without an
    // index, which gives the connection message.
    const test::CliResult missing = Cli({"library", "list"}, "file://" + nowhere.string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tactivo-cli: No such folder: " + nowhere.string() + "\n");
    // The option belongs to list, so with get it makes a wrong command line, status 2.
    EXPECT_EQ(RunCli({"library", "get", "drums", "Kick 1", "--output", "x.wav", "--refresh"}).status, 2);
}

TEST_F(LibraryEndToEndTest, ControlCharactersFromAnIndexNeverReachTheTerminal) {
    // An index from a server may hold anything: an escape sequence would drive the user's
    // terminal, a tab would shift the columns.
    const fs::path hand = dir_ / "hand";
    fs::create_directories(hand / "f");
    test::WriteFileText(hand / "index.csv", "f/index.csv\r\n");
    test::WriteFileText(hand / "f" / "index.csv",
                        "Kick,0:00.1\x1b[2J,0.1,\x1b]0;title\x07Some\tone,Label\x7f\x1b[0m\r\n");
    const test::CliResult run = Cli({"library", "list", "f"}, "file://" + hand.string());
    ASSERT_EQ(run.status, 0) << run.err;
    // Each control character becomes one space and the printable rest stays: ESC [2J turns into "
    // [2J", the tab in the composer into a space, and the pair DEL and ESC after Label into two
    // spaces. The tabs left are the column separators.
    EXPECT_EQ(run.out, "Kick\t0:00.1 [2J\t0.1\t ]0;title Some one\tLabel  [0m\t\n");
}

TEST_F(LibraryEndToEndTest, PreviewsAreMp3sOfTheWholeSound) {
    // Used directly, without the command and its settings, so the scramble byte of the build has
    // to be passed here.
    const SoundLibrary library(LibraryLayout(u"file://" + Utf16FromPath(output_), dir_ / "cache"), 90);
    test::TestTask task;
    const struct {
        std::u16string folder;
        std::u16string name;
        // Sample frames per channel, the same number as in the source WAVE: the MP3 must be
        // neither shortened nor padded.
        std::int32_t frames;
        std::uint8_t channels;
    } cases[] = {{u"drums", u"Kick 1", 4410, 1},
                 {u"drums", u"Snare", 6615, 2},
                 {u"music/classic", u"Caf\u00E9 Bell", 8820, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromUtf16(c.name));
        const PreviewFile preview = library.FetchPreview(task, c.folder, c.name);
        ASSERT_EQ(preview.result, TaskResult::kOk);
        LMp3Source mp3(Utf16FromPath(preview.mp3));
        ASSERT_EQ(mp3.Status(), kSourceUsable);
        EXPECT_EQ(mp3.SampleRate(), kRate);
        EXPECT_EQ(mp3.Channels(), c.channels);
        // The LAME tag lets the reader trim the encoder's delay and padding.
        EXPECT_EQ(mp3.GetLength(), c.frames);
    }
}

TEST_F(LibraryEndToEndTest, APreviewPlaysOnTheWindowsOwnPlayer) {
    FakeWaveOutLayer layer;
    layer.RefreshDevices();
    // Declared before the player, so that destruction in reverse order ends the player while the
    // fake layer is still in place.
    ScopedWaveOutLayer useFake{layer};
    EventLoop loop;
    LSoundPlayer player{loop};
    player.Configure(SoundOutConfig());

    const SoundLibrary library(LibraryLayout(u"file://" + Utf16FromPath(output_), dir_ / "cache"), 90);
    test::TestTask task;
    const PreviewFile preview = library.FetchPreview(task, u"drums", u"Kick 1");
    ASSERT_EQ(preview.result, TaskResult::kOk);
    EXPECT_TRUE(PlayPreview(player, preview.mp3));
    EXPECT_TRUE(player.IsPlaying());
    // Another preview replaces the one playing; a file that is no MP3 does not play.
    EXPECT_TRUE(PlayPreview(player, library.FetchPreview(task, u"drums", u"Snare").mp3));
    // The name is passed as a preview although it is plain text. The call must return false and
    // also end the Snare preview, as the next check shows.
    EXPECT_FALSE(PlayPreview(player, source_ / "drums" / "notes.txt"));
    EXPECT_FALSE(player.IsPlaying());
    player.Stop();
}

TEST_F(LibraryEndToEndTest, UnusableSoundsAreRefusedWithTheReasonAndLeaveTheOutputAsItWas) {
    // Kept to show later that a refused build did not touch the library published by SetUp.
    const std::string before = ReadFileText(output_ / "drums" / "index.csv");
    const fs::path tooLong = source_ / "drums" / "Long.wav";
    // 44100 * 3 / 10 is 13230 frames, the 300 ms that the message below must state.
    test::WriteWave16(tooLong, kRate, 1, test::ToneSamples(kRate * 3 / 10, kRate));
    const fs::path broken = source_ / "drums" / "Broken.wav";
    // Starts like a WAVE file but has no valid content, so it is refused for a different reason
    // than the long sound.
    test::WriteFileText(broken, "RIFF nothing");

    const test::CliResult refused = RunLibraryTool({"build", source_.string(), output_.string()});
    EXPECT_EQ(refused.status, 1);
    // Both sounds must be reported by the same run: the tool goes on after the first bad one, so a
    // user can mend them all at once.
    EXPECT_NE(refused.err.find(tooLong.string() + ": lasts 300 ms"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(broken.string() + ": cannot be read as a sound"), std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadFileText(output_ / "drums" / "index.csv"), before);
    EXPECT_FALSE(fs::exists(output_ / "drums" / "Long.vq"));

    // An output folder that does not exist yet. The listing below shows that the refused build did
    // not create it.
    const fs::path fresh = dir_ / "fresh";
    EXPECT_EQ(RunLibraryTool({"build", source_.string(), fresh.string()}).status, 1);
    // Nothing half-written beside the outputs either.
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir_.path())) entries.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    // An exact list, so a leftover temporary folder next to the outputs would fail the test as
    // well.
    EXPECT_EQ(entries, (std::vector<std::string>{"published", "source"}));
}

TEST_F(LibraryEndToEndTest, BadSourcesAreRefusedAndAFolderThatIsNoLibraryIsNeverReplaced) {
    // An index.csv alone does not make a folder a library: replacing it would delete the rest.
    const struct {
        std::string what;
        // Paths below the folder. The last set has an index at both levels, so the foreign file in
        // drums is found only by looking into the subfolder.
        std::vector<std::string> files;
    } folders[] = {
        {"no index", {"mine.txt"}},
        {"an index beside other files", {"index.csv", "mine.txt"}},
        {"an index and other files deeper down", {"index.csv", "drums/index.csv", "drums/mine.txt"}},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.what);
        test::TempDir keep("tactivo-library-keep");
        for (const std::string& file : folder.files) {
            fs::create_directories((keep.path() / file).parent_path());
            test::WriteFileText(keep.path() / file, "precious");
        }
        const test::CliResult notLibrary =
            RunLibraryTool({"build", source_.string(), keep.path().string()});
        EXPECT_EQ(notLibrary.status, 1);
        EXPECT_NE(notLibrary.err.find("is not a library"), std::string::npos) << notLibrary.err;
        for (const std::string& file : folder.files) {
            // Every file must still hold its text, including index.csv, whose name a build would
            // write itself.
            EXPECT_EQ(ReadFileText(keep.path() / file), "precious") << file;
        }
    }
    const fs::path keep = dir_ / "keep";
    fs::create_directories(keep);

    const struct {
        std::string what;
        // Spoils one thing in the copied source folder it is given.
        std::function<void(const fs::path&)> make;
        // A part of the message that tells this refusal from the others; status 1 alone would not
        // show that the intended rule was the one that applied.
        std::string reason;
    } cases[] = {
        {"a sound at the top", [](const fs::path& s) {
             test::WriteWave16(s / "Top.wav", kRate, 1, test::ToneSamples(441, kRate)); },
         "belong in a folder"},
        {"a comma in a name", [](const fs::path& s) {
             test::WriteWave16(s / "drums" / "a,b.wav", kRate, 1, test::ToneSamples(441, kRate)); },
         "cannot be a sound name"},
        {"a preview's name", [](const fs::path& s) {
             test::WriteWave16(s / "drums" / "preview_Kick 1.wav", kRate, 1, test::ToneSamples(441, kRate)); },
         "preview_"},
        {"a fourth level", [](const fs::path& s) {
             // Folders alone are enough to break the rule on depth; no sound is needed in them.
             fs::create_directories(s / "a" / "b" / "c" / "d"); },
         "three levels"},
        {"a csv line for no sound", [](const fs::path& s) {
             // Replaces the fixture's sounds.csv with a line for Tom, which has no WAVE file in
             // drums.
             test::WriteFileText(s / "drums" / "sounds.csv", "Tom,X,Y\n"); },
         "names no sound"},
        {"a csv line with a comma too many", [](const fs::path& s) {
             // Snare does exist, so only the extra field can be the reason for the refusal.
             test::WriteFileText(s / "drums" / "sounds.csv", "Snare,X,Y,Z\n"); },
         "cannot hold a comma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir copy("tactivo-library-source");
        // Each case spoils a fresh copy, so one mistake cannot hide or cause the failure of the
        // next, and source_ stays good for the builds after the loop.
        fs::copy(source_, copy.path() / "source", fs::copy_options::recursive);
        c.make(copy.path() / "source");
        const test::CliResult run =
            RunLibraryTool({"build", (copy.path() / "source").string(), (copy.path() / "out").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // A refused source must not even create the output folder.
        EXPECT_FALSE(fs::exists(copy.path() / "out"));
    }
    // The output argument is missing. Wrong command lines give 2, while a source or an output
    // folder that is refused gives 1.
    EXPECT_EQ(RunLibraryTool({"build", source_.string()}).status, 2);
    // A byte ends at 255, so 256 is the first value out of range.
    EXPECT_EQ(RunLibraryTool({"build", source_.string(), keep.string(), "--scramble-byte", "256"}).status, 2);
    // A library built before is one, and is replaced.
    const test::CliResult again =
        RunLibraryTool({"build", source_.string(), output_.string(), "--scramble-byte", "90"});
    EXPECT_EQ(again.status, 0) << again.err;
}

// Every file below folder with its content, by path relative to it.
std::map<std::string, std::string> TreeFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out, so two trees compare equal by their files alone and an empty
        // folder makes no difference.
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFileText(entry.path());
    }
    return files;
}

// Names of the direct entries, folders included, sorted so that they can be compared with a fixed
// list.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LibraryEndToEndTest, FoldersWithATrailingSlashWorkAndAFailedBuildLeavesNothingItMade) {
    const fs::path slashed = dir_ / "slashed";
    const test::CliResult built = RunLibraryTool(
        {"build", source_.string() + "/", slashed.string() + "//", "--scramble-byte", "90"});
    ASSERT_EQ(built.status, 0) << built.err;
    // Equal trees show that the slashes changed nothing and that two builds of one source with the
    // same byte give identical files.
    EXPECT_EQ(TreeFiles(slashed), TreeFiles(output_));
    // The slashes must not lead to a misplaced folder, such as one made inside or beside the
    // intended output.
    EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"published", "slashed", "source"}));

    // A name that fits as a sound but not as its preview's temporary file makes the writing fail,
    // after the folders on the way to the output were made.
    test::TempDir copy("tactivo-library-source");
    fs::copy(source_, copy.path() / "source", fs::copy_options::recursive);
    // 245 letters and ".wav" make 249 bytes, within the 255 that common Linux file systems allow
    // for a name, but a longer name derived from it no longer fits.
    test::WriteWave16(copy.path() / "source" / "drums" / (std::string(245, 'k') + ".wav"), kRate, 1,
                      test::ToneSamples(441, kRate));
    // The second path has parents that do not exist, so the failed build must take away "new" and
    // "deeper" as well as the output.
    for (const std::string output : {"out/", "new/deeper/out/"}) {
        SCOPED_TRACE(output);
        const test::CliResult failed =
            RunLibraryTool({"build", (copy.path() / "source").string(), (copy.path() / output).string()});
        EXPECT_EQ(failed.status, 1);
        EXPECT_NE(failed.err.find("nothing was published"), std::string::npos) << failed.err;
        // Only the copied source may be left, which rules out the output, its parents and
        // temporary folders.
        EXPECT_EQ(Entries(copy.path()), (std::vector<std::string>{"source"}));
    }
}

TEST(OwnLibraryTest, TheLibraryBuiltWithTheProgramHoldsUsablePercussionInFolders) {
    const fs::path installed = fs::path(TACTIVO_BINARY_DIR) / "share" / "tactivo" / "library";
    test::TempDir cache("tactivo-own-library");
    const SoundLibrary library(LibraryLayout(u"file://" + Utf16FromPath(installed), cache.path()),
                               kDefaultScrambleByte);
    test::TestTask task;

    LibraryFolderContents walk;
    // The empty path is the top of the library. Each load adds its folders and sounds to the same
    // walk object.
    ASSERT_EQ(library.LoadLibraryFolder(task, u"", walk), TaskResult::kOk);
    std::vector<std::u16string> paths;
    // The size is read again on each pass, so folders found on the way are visited too, level by
    // level. The path is copied because a reference into the list could dangle when the list
    // grows.
    for (std::size_t i = 0; i < walk.folders.size(); ++i) {
        const std::u16string path = walk.folders[i].path;  // the walk below adds to the list
        paths.push_back(path);
        ASSERT_EQ(library.LoadLibraryFolder(task, path, walk), TaskResult::kOk);
    }
    EXPECT_GE(paths.size(), 5u);
    // Lies below music, so it can only be in the list if the walk went into a folder it had found.
    EXPECT_NE(std::find(paths.begin(), paths.end(), u"music/classic"), paths.end());
    EXPECT_GE(walk.sounds.size(), 30u);
    for (const LibrarySound& sound : walk.sounds) {
        SCOPED_TRACE(Utf8FromUtf16(sound.folder + u"/" + sound.fields.name));
        // Downloads to the temporary cache, so the check runs on the unscrambled WAVE and covers
        // every sound that the walk found.
        const SoundDownload download = library.DownloadSound(task, sound.folder, sound.fields.name);
        ASSERT_EQ(download.result, TaskResult::kOk);
        const SoundCheck check = CheckSound(Utf16FromPath(download.wav));
        EXPECT_TRUE(check.usable);
        // Both bounds are included: a sound may last from 20 to 240 ms.
        EXPECT_GE(check.milliseconds, 20);
        EXPECT_LE(check.milliseconds, 240);
    }
}

}  // namespace
}  // namespace tactivo
