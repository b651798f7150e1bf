/*
 * Renders WAVE files by running the command-line program and compares them with tracks worked out
 * here from the rhythm, or with the bytes of a reference run. The fixture writes three short
 * sounds and builds the common arguments; tests append options, of which the last one wins, or
 * replace the output path. Other tests cover refusals, temporary files, symlinks, FIFOs, an
 * interrupt and sounds that cannot be opened. The fixture has no settings folder of its own, so a
 * test that stores a value deletes it again, or later runs would pick it up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "engine/engine_settings.h"
#include "settings/data_folder.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "support/file_text.h"
#include "support/signal_measures.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

// A low rate keeps the sums round: 8 frames a millisecond, and 8000 * 60 / (120 * 2) = 2000 frames
// a click at the fixture's tempo and subdivision.
constexpr std::int32_t kRate = 8000;

// All fields stay 0 when the file has no readable header, so a check of the channels or the rate
// fails instead of reading past the end.
struct WaveHeader {
    int channels = 0;
    std::int32_t rate = 0;
    int bits = 0;
    std::uint32_t dataBytes = 0;
};

WaveHeader ReadHeader(const std::filesystem::path& path) {
    const std::string bytes = test::ReadFileText(path);
    // Reads two bytes, low byte first. The casts to unsigned char keep bytes above 127 from
    // turning negative: 8000 is stored as 0x40 0x1F and comes back as 0x1F40.
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    WaveHeader header;
    // The offsets below hold for the plain 44-byte header, where a 16-byte format block is
    // followed at once by the data block. A file with other blocks in between would give a wrong
    // data size at offset 40.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) {
        return header;
    }
    header.channels = static_cast<int>(u16(22));
    header.rate = static_cast<std::int32_t>(u16(24) | (u16(26) << 16));
    header.bits = static_cast<int>(u16(34));
    header.dataBytes = u16(40) | (u16(42) << 16);
    return header;
}

// The three sounds of the tests, each its own length so a misplaced one shows.
class RenderTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the folder and the samples declared
    // further down are ready here.
    RenderTest() {
        test::WriteWave16(dir / "accent.wav", kRate, 1, accent);
        test::WriteWave16(dir / "beat.wav", kRate, 1, beat);
        test::WriteWave16(dir / "click.wav", kRate, 1, click);
    }

    // The output path is entry 2, which several tests overwrite, so it has to stay there. What is
    // in extra comes last and overrides the options given here, such as --tempo or --accent.
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args{"render",  "--output", (dir / "out.wav").string(),
                                      "--accent", (dir / "accent.wav").string(),
                                      "--beat",   (dir / "beat.wav").string(),
                                      "--click",  (dir / "click.wav").string(),
                                      "--tempo",  "120",
                                      "--measure", "2",
                                      "--subdiv", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // The track worked out from the rhythm alone: at 120 bpm and 8000 Hz a beat is 4000 frames,
    // split into two clicks of 2000; measure "2" accents every other beat; each sound plays at
    // most half a click interval (1000 frames). Values on the 16-bit scale, not yet cut to
    // 16 bits, each sound through its level stage (Q9 gain on the internal scale, 16-bit << 4).
    std::vector<std::int32_t> Track(std::size_t frames, double accentGain, double beatGain,
                                    double clickGain) const {
        std::vector<std::int32_t> out(frames, 0);
        const std::size_t interval = 2000;
        for (std::size_t k = 0; k * interval < frames; ++k) {
            const bool isClick = k % 2 == 1;
            // The pattern repeats every four steps: k = 0 is the accent, 1 a click, 2 the beat, 3
            // a click, and k = 4 the accent again.
            const bool isAccent = !isClick && (k / 2) % 2 == 0;
            const std::vector<std::int16_t>& sound = isClick ? click : isAccent ? accent : beat;
            const double gain = isClick ? clickGain : isAccent ? accentGain : beatGain;
            // A gain of 1.0 becomes 512, which leaves a sample as it was. For -6 dB the gain
            // 0.5012 gives 256.6, cut to 256, so a sample of 15000 comes out as exactly 7500 and
            // not 7518.
            const auto q9 = static_cast<std::int64_t>(gain * 16777216.0 + 0.5) >> 15;
            for (std::size_t i = 0; i < sound.size() && i < interval / 2 && k * interval + i < frames; ++i) {
                const std::int64_t s = sound[i];
                // Assigned and not added, because a sound ends by half the interval and cannot
                // reach into the next one.
                out[k * interval + i] = static_cast<std::int32_t>((((s * 16) * q9 >> 9) + 8) >> 4);
            }
        }
        return out;
    }

    // Cutting to 16 bits loses nothing as long as no gain is above 1; louder tracks have to be
    // compared through Track.
    std::vector<std::int16_t> Expected(std::size_t frames, double beatGain) const {
        const std::vector<std::int32_t> track = Track(frames, 1.0, beatGain, 1.0);
        return std::vector<std::int16_t>(track.begin(), track.end());
    }

    test::TempDir dir;
    std::vector<std::int16_t> accent = test::ToneSamples(300, kRate, 1200.0, 20000.0);
    std::vector<std::int16_t> beat = test::ToneSamples(1200, kRate, 800.0, 15000.0);  // cut to 1000
    std::vector<std::int16_t> click = test::ToneSamples(50, kRate, 2000.0, 9000.0);
};

TEST_F(RenderTest, WritesExactlyTheClickTrackTheDeviceWouldGet) {
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        std::size_t frames;
        double beatGain;
    } cases[] = {
        {"frames", {"--frames", "20000"}, 20000, 1.0},
        {"seconds rounded down", {"--seconds", "1.2345"}, 9876, 1.0},
        {"beat level -6 dB", {"--frames", "9000", "--beat-level", "-6"}, 9000,
         std::pow(10.0, -6 * 0.05)},
        {"beat level at the bottom of the range", {"--frames", "9000", "--beat-level", "-36"}, 9000,
         std::pow(10.0, -36 * 0.05)},
        {"no frames", {"--frames", "0"}, 0, 1.0},
    };
    // The cases share one output file, each replacing the last. 1.2345 s at 8000 Hz is 9876
    // frames, and a frame takes 2 bytes in 16-bit mono. With no frames a valid header with 0 data
    // bytes must still be written.
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli(Args(c.extra));
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        const WaveHeader header = ReadHeader(dir / "out.wav");
        EXPECT_EQ(header.channels, 1) << c.what;
        EXPECT_EQ(header.rate, kRate) << c.what;
        EXPECT_EQ(header.bits, 16) << c.what;
        EXPECT_EQ(header.dataBytes, c.frames * 2) << c.what;
        EXPECT_EQ(test::ReadWave16Samples(dir / "out.wav"), Expected(c.frames, c.beatGain)) << c.what;
    }
}

// An accent recorded at twice the beat's rate: 300 frames of 1200 Hz at 16 kHz.
TEST_F(RenderTest, AnAccentAtAnotherRatePlaysFrameForFrameUnlessResampled) {
    // The member is replaced before Expected is called, so the calculated track plays the 16 kHz
    // samples one by one at 8000 Hz, as a render without resampling does.
    accent = test::ToneSamples(300, 2 * kRate, 1200.0, 20000.0);
    test::WriteWave16(dir / "accent16k.wav", 2 * kRate, 1, accent);
    const std::vector<std::int16_t> frameForFrame = Expected(8000, 1.0);  // its samples at 8000 as they are
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        const char16_t* stored;  // ResampleSounds, or null
        bool resampled;
    } cases[] = {
        {"by default", {}, nullptr, false},
        {"stored off", {}, u"0", false},
        {"--resample", {"--resample"}, nullptr, true},
        {"stored on", {}, u"1", true},
    };
    for (const Case& c : cases) {
        if (c.stored) WriteSettingText(u"Settings", u"ResampleSounds", c.stored);
        // This --accent follows the fixture's own and so takes its place.
        std::vector<std::string> extra{"--frames", "8000", "--accent", (dir / "accent16k.wav").string()};
        extra.insert(extra.end(), c.extra.begin(), c.extra.end());
        const test::CliResult run = test::RunCli(Args(extra));
        // Deleted before the check, since a failing ASSERT leaves the test at once and the stored
        // value would stay behind for later tests.
        DeleteSettingValue(u"Settings", u"ResampleSounds");
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(ReadHeader(dir / "out.wav").rate, kRate) << c.what << ": the beat sound's rate";
        const std::vector<std::int16_t> out = test::ReadWave16Samples(dir / "out.wav");
        ASSERT_EQ(out.size(), 8000u) << c.what;
        // Beats and clicks are the same either way; only the accent (frames 0..999) differs.
        EXPECT_TRUE(std::equal(out.begin() + 1000, out.end(), frameForFrame.begin() + 1000)) << c.what;
        // Hides the member of the same name: from here on accent is the rendered part, not the
        // source samples.
        const std::vector<std::int16_t> accent(out.begin(), out.begin() + 1000);
        if (!c.resampled) {
            EXPECT_TRUE(std::equal(accent.begin(), accent.end(), frameForFrame.begin())) << c.what;
            continue;
        }
        // 150 frames at 8 kHz: the accent's 18.75 ms, and 1200 Hz as recorded (frame for frame
        // it lasts 37.5 ms at 600 Hz).
        std::size_t last = 0;
        for (std::size_t i = 0; i < accent.size(); ++i) {
            // Keeps the last frame that is clearly audible, so faint traces of the resampling
            // after the tone do not count as its end.
            if (std::abs(accent[i]) > 200) last = i;
        }
        EXPECT_NEAR(static_cast<double>(last), 150, 4) << c.what;
        // A tone crosses zero twice in a cycle: 1200 Hz over 18.75 ms is 22.5 cycles or 45
        // crossings, and 45 / 2 / 0.01875 is 1200. One crossing more or less shifts the result by
        // about 27 Hz, so the tolerance of 60 allows two. An unconverted accent would give about
        // 600.
        const double hz = test::ZeroCrossings(std::vector<std::int16_t>(accent.begin(), accent.begin() + 150)) / 2.0 /
                          (150.0 / kRate);
        EXPECT_NEAR(hz, 1200, 60) << c.what;
    }
}

TEST_F(RenderTest, SoundsRaisedPastFullScaleAreLimitedNeverWrapped) {
    // The top of the range takes every sound past full scale.
    const double loud = std::pow(10.0, 12 * 0.05);
    const test::CliResult run = test::RunCli(
        Args({"--frames", "16000", "--accent-level", "+12", "--beat-level", "12", "--click-level", "12"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::int16_t> out = test::ReadWave16Samples(dir / "out.wav");
    // The 32-bit track keeps the values above full scale, which gives the limiter's result
    // something to be measured against.
    const std::vector<std::int32_t> raised = Track(16000, loud, loud, loud);
    ASSERT_EQ(out.size(), raised.size());
    int peak = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The limiter only turns the gain down: the same sign, never larger.
        ASSERT_LE(std::abs(out[i]), std::abs(raised[i]) + 1) << "frame " << i;
        // A silent sample has no sign to compare. A wrapped one would show up here, as 35800 cut
        // to 16 bits turns negative.
        if (out[i] != 0) {
            ASSERT_EQ(out[i] > 0, raised[i] > 0) << "frame " << i << ": " << out[i];
        }
        peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    }
    // The peak has to lie above 29490; without this bound a render that is far too quiet, or
    // silent, would pass the checks in the loop.
    EXPECT_GT(peak, 32767 * 9 / 10) << "brought down to full scale, not far below it";
}

// Render plays the nearest tempo in the range, prints a notice and still exits with 0, unlike
// preset save, which refuses such a tempo. At the limits themselves, 10 and 280, there is no
// notice.
TEST_F(RenderTest, ATempoOutsideTheRangeIsKeptWithinItAndSaidSo) {
    struct Case {
        const char* tempo;
        const char* err;
        const char* played;  // the tempo whose track comes out
    } cases[] = {
        {"300", "tactivo-cli: tempo 300 is above 280: rendering 280\n", "280"},
        {"281", "tactivo-cli: tempo 281 is above 280: rendering 280\n", "280"},
        {"0", "tactivo-cli: tempo 0 is below 10: rendering 10\n", "10"},
        {"-5", "tactivo-cli: tempo -5 is below 10: rendering 10\n", "10"},
        {"280", "", "280"},
        {"10", "", "10"},
    };
    for (const auto& c : cases) {
        const test::CliResult expected = test::RunCli(Args({"--frames", "20000", "--tempo", c.played}));
        ASSERT_EQ(expected.status, 0) << expected.err;
        // Both runs write the same out.wav, so the reference has to be read before the second run
        // replaces it.
        const std::string track = test::ReadFileText(dir / "out.wav");
        const test::CliResult run = test::RunCli(Args({"--frames", "20000", "--tempo", c.tempo}));
        EXPECT_EQ(run.status, 0) << c.tempo;
        EXPECT_EQ(run.err, c.err) << c.tempo;
        EXPECT_EQ(test::ReadFileText(dir / "out.wav"), track) << c.tempo;
    }
}

TEST_F(RenderTest, SoundOptionsRefuseWhatTheWindowsRefuseWithTheReason) {
    // At 8000 Hz: 2400 frames last 300 ms, 2000 frames 250 ms, 1999 frames 249.875 ms.
    test::WriteWave16(dir / "long.wav", kRate, 1, test::ToneSamples(2400, kRate));
    test::WriteWave16(dir / "limit.wav", kRate, 1, test::ToneSamples(2000, kRate));
    test::WriteWave16(dir / "empty.wav", kRate, 1, {});
    test::WriteWave16(dir / "just.wav", kRate, 1, test::ToneSamples(1999, kRate));
    test::WriteFileText(dir / "notes.wav", "not a sound\n");
    // The limit itself is refused: 2000 frames are exactly 250 ms, and 1999 are the longest sound
    // accepted at this rate. The option says which of the three sounds is replaced by the file.
    struct Case {
        const char* option;
        const char* file;
        const char* reason;  // empty: accepted
    } cases[] = {
        {"--accent", "long.wav", "300 ms: a sound must be shorter than 250 ms"},
        {"--beat", "limit.wav", "250 ms: a sound must be shorter than 250 ms"},
        {"--click", "empty.wav", "0 ms: a sound must be longer than 0 ms"},
        {"--beat", "notes.wav", "it is not a sound file Tactivo can read"},
        {"--accent", "gone.wav", "the file cannot be opened"},
        {"--click", "just.wav", ""},
    };
    for (const auto& c : cases) {
        // Removes what the case before may have written, so that finding no file later proves this
        // run wrote none.
        std::filesystem::remove(dir / "out.wav");
        const std::string file = (dir / c.file).string();
        const test::CliResult run = test::RunCli(Args({"--frames", "100", c.option, file}));
        // An empty reason marks the accepted case, which must also print nothing.
        if (*c.reason == 0) {
            EXPECT_EQ(run.status, 0) << c.file << run.err;
            EXPECT_EQ(run.err, "") << c.file;
            continue;
        }
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_EQ(run.err, std::string("tactivo-cli: ") + c.option + " '" + file + "' cannot be used: " + c.reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "out.wav")) << c.file;
    }
}

TEST_F(RenderTest, PracticeBarsStartTheFileWithTheCountIn) {
    // A bar of measure "2" is 8000 frames: accent, click, beat, click at 2000-frame steps.
    // The count-in bar plays its two beats alone; the next two bars add a second voice of 3
    // clicks (the click sound, at 0, 2666 and 5333 frames into the bar); the third is muted.
    const test::CliResult run = test::RunCli(
        Args({"--frames", "32000", "--count-in", "1", "--poly", "3", "--play-bars", "2", "--mute-bars", "1"}));
    ASSERT_EQ(run.status, 0) << run.err;
    // Starts as silence, and nothing is placed from frame 24000 on, so the last 8000 frames check
    // that the muted bar is silent.
    std::vector<std::int32_t> want(32000, 0);
    auto place = [&](std::size_t at, const std::vector<std::int16_t>& sound, std::size_t most) {
        // Added, because the second voice starts together with the accent at the top of the bar.
        // Their peaks of 20000 and 9000 sum to at most 29000, so the limiter has nothing to do and
        // plain sums match.
        for (std::size_t i = 0; i < sound.size() && i < most; ++i) want[at + i] += sound[i];
    };
    place(0, accent, 1000);
    place(4000, beat, 1000);
    for (std::size_t bar : {8000u, 16000u}) {
        place(bar, accent, 1000);
        place(bar + 2000, click, 1000);
        place(bar + 4000, beat, 1000);
        place(bar + 6000, click, 1000);
        // Whole-number division gives the starts 0, 2666 and 5333. The cap of 1333 is half of that
        // voice's own interval, and the click with its 50 frames stays well below it.
        for (std::size_t j = 0; j < 3; ++j) place(bar + j * 8000 / 3, click, 1333);
    }
    EXPECT_EQ(test::ReadWave16Samples(dir / "out.wav"), std::vector<std::int16_t>(want.begin(), want.end()));
}

TEST_F(RenderTest, TheExactTempoIsTheSameFileWhereTheIntervalIsAWholeNumberOfFrames) {
    // 8000 * 60 / (120 * 2) = 2000 frames a click on either grid.
    ASSERT_EQ(test::RunCli(Args({"--frames", "40000"})).status, 0);
    const std::string plain = test::ReadFileText(dir / "out.wav");
    const test::CliResult exact = test::RunCli(Args({"--frames", "40000", "--exact-tempo"}));
    ASSERT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(test::ReadFileText(dir / "out.wav"), plain);
    // At 7 clicks a beat (8000 * 60 / 840 = 571.43 frames) the grids part.
    ASSERT_EQ(test::RunCli(Args({"--frames", "40000", "--subdiv", "7"})).status, 0);
    const std::string whole = test::ReadFileText(dir / "out.wav");
    ASSERT_EQ(test::RunCli(Args({"--frames", "40000", "--subdiv", "7", "--exact-tempo"})).status, 0);
    const std::string exactFile = test::ReadFileText(dir / "out.wav");
    EXPECT_NE(exactFile, whole);
    // The stored setting asks for the same grid without the option.
    ASSERT_TRUE(WriteSetting(kExactTempoSetting, true));
    ASSERT_EQ(test::RunCli(Args({"--frames", "40000", "--subdiv", "7"})).status, 0);
    EXPECT_EQ(test::ReadFileText(dir / "out.wav"), exactFile);
    // Taken out again so that later renders are back on the default grid. ChangesNoStoredSetting
    // also expects this value to be absent.
    EXPECT_TRUE(DeleteSettingValue(u"Settings", u"ExactTempo"));
}

// The output is compared with the sounds as a file and not as text: a symlink to the beat and a
// path with an extra dot in it are caught as well. The check has to come before writing, or the
// render would destroy its own input.
TEST_F(RenderTest, AnOutputThatIsOneOfItsOwnSoundsIsRefusedAndTheSoundKept) {
    std::filesystem::create_symlink(dir / "beat.wav", dir / "link.wav");
    const std::string before = test::ReadFileText(dir / "beat.wav");
    for (const std::filesystem::path& output : {dir / "beat.wav", dir / "link.wav", dir / "." / "accent.wav"}) {
        SCOPED_TRACE(output.string());
        std::vector<std::string> args = Args({"--frames", "100"});
        args[2] = output.string();
        const test::CliResult run = test::RunCli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is a sound this render reads"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(test::ReadFileText(dir / "beat.wav") == before);
}

// Options count for one run only. The checks ask whether a value exists and not what it is, so
// that even a default written back would be noticed.
TEST_F(RenderTest, ChangesNoStoredSetting) {
    ASSERT_EQ(test::RunCli(Args({"--frames", "100", "--accent-level", "-3"})).status, 0);
    ASSERT_EQ(test::RunCli(Args({"--frames", "100", "--exact-tempo", "--count-in", "1"})).status, 0);
    for (const char16_t* value : {u"Tempo", u"Measure", u"SubDiv", u"Volume", u"ExactTempo"}) {
        EXPECT_FALSE(SettingValueExists(u"Settings", value));
    }
    EXPECT_FALSE(SettingValueExists(u"Sound", u"AccentVolume"));
}

// A stored choice that cannot be opened must not stop a run, nor be cleared or replaced in the
// file: the sound may be there again next time. The file has to stay the same byte for byte after
// each of the three runs.
TEST_F(RenderTest, KeepsStoredSoundChoicesThatCannotOpenNow) {
    // The desktop program's choices, on a drive that is not mounted at the moment.
    const std::filesystem::path options = DataSubfolder(kMiscFolder) / "Options.dat";
    const std::string stored = "Accent=%2Fmedia%2Fusb%2Faccent.wav&Beat=%2Fmedia%2Fusb%2Fbeat.wav";
    test::WriteFileText(options, stored);
    const std::vector<std::string> runs[] = {
        {"render", "--output", (dir / "out.wav").string(), "--frames", "100"},
        Args({"--frames", "100"}),  // the run's own sounds in their place
        {"play", "--seconds", "0.1", "--device", "Silent Output"},
    };
    for (const auto& args : runs) {
        const test::CliResult run = test::RunCli(args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        EXPECT_EQ(test::ReadFileText(options), stored) << args[0];
    }
    // The folder is shared with later tests, which expect no stored sound choices.
    std::filesystem::remove(options);
}

TEST_F(RenderTest, ReplacesRegularFilesKeepingTheirModeAndFollowsSymlinks) {
    namespace fs = std::filesystem;
    ASSERT_EQ(test::RunCli(Args({"--frames", "3000"})).status, 0);
    const std::string wave = test::ReadFileText(dir / "out.wav");
    // A folder apart from the fixture's, so that the count at the end does not include the sounds.
    test::TempDir outputs;
    const fs::path elsewhere = outputs / "elsewhere";
    fs::create_directory(elsewhere);

    const struct {
        const char* what;
        std::string output;  // the name given
        std::string written;  // the file that must then hold the WAVE
        // Plain function pointers, so the lambdas cannot capture and get both paths as arguments.
        // Null means nothing has to exist beforehand.
        void (*prepare)(const fs::path& output, const fs::path& written);
        // none means the mode is not checked. The private file must keep read and write for its
        // owner alone, which a new file put in its place would not have by itself.
        fs::perms mode;
    } cases[] = {
        {"new file", "new.wav", "new.wav", nullptr, fs::perms::none},
        {"existing private file", "private.wav", "private.wav",
         [](const fs::path& output, const fs::path&) {
             test::WriteFileText(output, "old");
             fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write);
         },
         fs::perms::owner_read | fs::perms::owner_write},
        {"symlink to a file in another folder", "link.wav", "elsewhere/target.wav",
         [](const fs::path& output, const fs::path& written) {
             test::WriteFileText(written, "old");
             fs::create_symlink(written, output);
         },
         fs::perms::none},
        {"name of 249 bytes", std::string(245, 'n') + ".wav", std::string(245, 'n') + ".wav", nullptr,
         fs::perms::none},
        {"name of 255 bytes", std::string(251, 'n') + ".wav", std::string(251, 'n') + ".wav", nullptr,
         fs::perms::none},
    };
    // The two long names end at 249 and 255 bytes. 255 is the usual limit for one name on Linux,
    // so a temporary name made by adding to the output's name would be too long there.
    for (const auto& c : cases) {
        const fs::path output = outputs / c.output;
        const fs::path written = outputs / c.written;
        if (c.prepare) c.prepare(output, written);
        std::vector<std::string> args = Args({"--frames", "3000"});
        args[2] = output.string();
        const test::CliResult run = test::RunCli(args);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(test::ReadFileText(written), wave) << c.what;
        // Only in the symlink case do the two paths differ. There the link must still be a link,
        // with the new bytes in its target.
        EXPECT_EQ(fs::is_symlink(output), output != written) << c.what;
        if (c.mode != fs::perms::none) {
            EXPECT_EQ(fs::status(written).permissions(), c.mode) << c.what;
        }
    }
    // Nothing but what the cases made: no temporary file anywhere.
    std::size_t entries = 0;
    // The walk enters the folder elsewhere but does not follow links, so each entry is counted
    // once: five outputs, the folder and the link's target make 7.
    for (const auto& entry : fs::recursive_directory_iterator(outputs.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, std::size(cases) + 2);  // the folder "elsewhere" and the link's target
}

TEST_F(RenderTest, WritesStandardOutputAndWhatIsNoRegularFileDirectly) {
    namespace fs = std::filesystem;
    ASSERT_EQ(test::RunCli(Args({"--frames", "3000"})).status, 0);
    const std::string wave = test::ReadFileText(dir / "out.wav");

    std::vector<std::string> toStdout = Args({"--frames", "3000"});
    // A single dash sends the WAVE to standard output, which must then carry nothing else, as the
    // bytes are compared with the file.
    toStdout[2] = "-";
    const test::CliResult piped = test::RunCli(toStdout);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, wave);

    // A FIFO stays a FIFO: the WAVE goes through it to whoever reads.
    const fs::path fifo = dir / "fifo.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> toFifo = Args({"--frames", "3000"});
    toFifo[2] = fifo.string();
    // Started without waiting: opening a FIFO to write blocks until someone opens it to read, so a
    // call that waited for the render here would not return. The read ends when the render closes
    // its side, and only then is the exit status collected.
    test::CliProcess render(toFifo);
    const std::string received = test::ReadFileText(fifo);
    const test::CliResult run = render.Wait();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(received, wave);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// The output folder holds nothing but what the render makes, so any entry in it means that writing
// has begun, and an empty folder at the end means that everything was removed.
TEST(RenderInterruptTest, ASignalMidwayLeavesNeitherTheFileNorItsTemporary) {
    test::TempDir dir;
    const auto out = dir / "long.wav";
    // Long enough that the signal always lands while blocks are still being written.
    test::CliProcess render({"render", "--output", out.string(), "--seconds", "20000"});
    bool writing = false;
    // Looks every 10 ms, for about 10 seconds at most. A signal sent before the temporary file
    // exists would test nothing.
    for (int step = 0; step < 1000 && !writing; ++step) {
        writing = std::filesystem::directory_iterator(dir.path()) != std::filesystem::directory_iterator();
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(writing) << "render never started its temporary file";
    render.Signal(SIGINT);
    const test::CliResult run = render.Wait();
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by that signal.
    EXPECT_EQ(run.status, 130);
    EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator())
        << "something was left in the output folder";
}

TEST(RenderDefaultsTest, StartsFromTheStoredRhythmAndTheDefaultSounds) {
    test::TempDir dir;
    WriteSettingInt(u"Settings", u"Tempo", 60);
    const auto out = dir / "out.wav";
    const test::CliResult run = test::RunCli({"render", "--output", out.string(), "--seconds", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const WaveHeader header = ReadHeader(out);
    EXPECT_EQ(header.rate, 44100);
    // Three seconds of 16-bit mono at 44100 Hz are 264600 bytes.
    EXPECT_EQ(header.dataBytes, 3u * 44100 * 2);
    // At 60 bpm a sound starts on every whole second and silence fills the second half.
    const std::vector<std::int16_t> samples = test::ReadWave16Samples(out);
    for (std::size_t second = 0; second < 3; ++second) {
        const std::size_t start = second * 44100;
        // Looks at the second sample of each sound, so a sound may begin with a zero. The silent
        // half also shows that no subdivision click is played by default.
        EXPECT_NE(samples[start + 1], 0) << second;
        for (std::size_t i = start + 22050; i < start + 44100; ++i) ASSERT_EQ(samples[i], 0) << i;
    }
    DeleteSettingValue(u"Settings", u"Tempo");
}

TEST(RenderDefaultsTest, SettingsFilesThatAreNoRegularFilesAreSkippedWithoutBlocking) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    // Both folders are redirected, as the settings and the sound choices are kept in different
    // ones. They are created first because mkfifo makes no parent folders.
    test::ScopedEnv config("TACTIVO_CONFIG_DIR", (dir / "config").string());
    test::ScopedEnv data("TACTIVO_DATA_DIR", (dir / "data").string());
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "data" / "Misc");
    // Nobody ever writes into these: opening one to read would wait forever.
    ASSERT_EQ(::mkfifo((dir / "config" / "user.reg").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "data" / "Misc" / "Options.dat").c_str(), 0600), 0);
    const auto out = dir / "out.wav";
    const test::CliResult run = test::RunCli({"render", "--output", out.string(), "--frames", "100"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(out));
    // Skipping must not be silent: the render succeeds with its defaults, but the messages have to
    // name both files.
    for (const char* file : {"user.reg", "Options.dat"}) {
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    }
}

TEST(RenderDefaultsTest, ADefaultSoundThatCannotBePutInPlaceSaysWhy) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    test::ScopedEnv data("TACTIVO_DATA_DIR", (dir / "data").string());
    fs::create_directories(dir / "data");
    // A file where the sound folder belongs, as unwritable as a folder gets for root.
    test::WriteFileText(dir / "data" / "metronome", "");
    const auto out = dir / "out.wav";
    const test::CliResult run = test::RunCli({"render", "--output", out.string(), "--frames", "10"});
    // 1 and not 2, as the arguments are fine and it is the default sound that cannot be provided.
    // The message has to lead from the missing file to the folder and on to the system's own
    // reason.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("essential file missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot create the folder '" + (dir / "data" / "metronome").string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Not a directory"), std::string::npos) << run.err;
}

TEST(RenderDefaultsTest, DefaultSoundThatCannotOpenIsNamedAndExitsOne) {
    test::TempDir dir;
    const auto out = dir / "out.wav";
    const std::filesystem::path metronome = DataSubfolder(kMetronomeFolder);
    // A folder in place of the file keeps the next look-up from copying it back.
    for (const char* name : {"beat.wav", "click.wav"}) {
        // remove reports no error when the sound has not been copied yet, so this works whichever
        // test runs first.
        std::filesystem::remove(metronome / name);
        std::filesystem::create_directory(metronome / name);
        const test::CliResult run = test::RunCli({"render", "--output", out.string(), "--frames", "10"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.err.find((metronome / name).string()), std::string::npos) << name << ": " << run.err;
        // Only the sound that failed may be named; the accent is in order in both rounds.
        EXPECT_EQ(run.err.find("accent.wav"), std::string::npos) << name << ": " << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << name;
        // With the folder out of the way the next render can put the default sound back. Left in
        // place, it would make the second round fail on beat.wav instead of click.wav.
        std::filesystem::remove(metronome / name);
    }
}

}  // namespace
}  // namespace tactivo
