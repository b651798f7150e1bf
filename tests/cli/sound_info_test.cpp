/*
 * Runs sound-info on wave files and compares what it prints. Two tests write short tones into a
 * temporary folder, and the last reads the three sounds in data/metronome. A file that cannot be
 * read shows in the status= line while the exit status stays 0, so both are checked. How a sound
 * plays depends on its rate, the output rate and the stored ResampleSounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/text_encoding.h"
#include "cli/cli_runner.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

// The default beat sound is at 44.1 kHz, and no device of the tests has a rate of its own.
const std::string kAtTheBeatRate = "output-rate=44100\noutput-rate-from=the beat sound's rate\n";

TEST(SoundInfoTest, PrintsWhatTheReaderMakesOfAFileAndAlwaysExitsZero) {
    test::TempDir dir;
    test::WriteWave16(dir / "tenth.wav", 44100, 1, test::ToneSamples(4410, 44100));
    // A Latin-1 name: the byte 0xE9 is no UTF-8, and the name still reaches the file.
    test::WriteWave16(dir / "caf\xE9.wav", 44100, 1, test::ToneSamples(4410, 44100));
    // The count covers both channels: 2 * 5512 + 2 = 11026 samples make 5513 frames. One frame
    // fewer would last 249.98 ms.
    test::WriteWave16(dir / "quarter.wav", 22050, 2, test::ToneSamples(2 * 5512 + 2, 22050));
    // This file exists but holds no wave, hence status=3; missing.wav is never written, hence
    // status=4.
    std::ofstream(dir / "text.wav") << "hello\n";
    struct Case {
        const char* file;
        std::string printed;
    } cases[] = {
        {"tenth.wav",
         "status=0\nrate=44100\nchannels=1\npeak=524272\nlength=4410\nmilliseconds=100\nusable=1\n" + kAtTheBeatRate +
             "played=as recorded\npitch=1.000\n"},
        {"caf\xE9.wav",
         "status=0\nrate=44100\nchannels=1\npeak=524272\nlength=4410\nmilliseconds=100\nusable=1\n" + kAtTheBeatRate +
             "played=as recorded\npitch=1.000\n"},
        // 5513 frames at 22050 Hz are 250.02 ms: too long by a hair.
        {"quarter.wav",
         "status=0\nrate=22050\nchannels=2\npeak=524272\nlength=5513\nmilliseconds=250\nusable=0\n" + kAtTheBeatRate},
        {"text.wav", "status=3\nrate=11025\nchannels=1\npeak=2097152\nlength=0\nmilliseconds=0\nusable=0\n" + kAtTheBeatRate},
        {"missing.wav",
         "status=4\nrate=11025\nchannels=1\npeak=2097152\nlength=0\nmilliseconds=0\nusable=0\n" + kAtTheBeatRate},
    };
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli({"sound-info", (dir / c.file).string()});
        EXPECT_EQ(run.status, 0) << c.file;
        EXPECT_EQ(run.out, c.printed) << c.file;
    }
}

TEST(SoundInfoTest, SaysHowASoundAtAnotherRatePlays) {
    test::TempDir dir;
    test::WriteWave16(dir / "48k.wav", 48000, 1, test::ToneSamples(4800, 48000));
    test::WriteWave16(dir / "22k.wav", 22050, 1, test::ToneSamples(2205, 22050));
    struct Case {
        const char* file;
        const char* stored;  // ResampleSounds
        const char* played;
    } cases[] = {
        {"48k.wav", "0", "played=frame for frame\npitch=0.919\n"},  // 8 % flat
        {"22k.wav", "0", "played=frame for frame\npitch=2.000\n"},
        {"48k.wav", "1", "played=resampled\npitch=1.000\n"},
    };
    for (const Case& c : cases) {
        // Must be stored before the run: 48k.wav appears twice, and only this value tells its two
        // results apart. With "0" the pitch is the output rate over the file's: 44100 / 48000 =
        // 0.919, 44100 / 22050 = 2.000.
        WriteSettingText(u"Settings", u"ResampleSounds", Utf16FromUtf8(c.stored));
        const test::CliResult run = test::RunCli({"sound-info", (dir / c.file).string()});
        EXPECT_EQ(run.status, 0) << c.file;
        const std::size_t tail = run.out.find("output-rate=");
        ASSERT_NE(tail, std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(tail), kAtTheBeatRate + c.played) << c.file << " stored " << c.stored;
    }
    DeleteSettingValue(u"Settings", u"ResampleSounds");
}

TEST(DefaultSoundsTest, AreUsableAndToldApartByLevelAndEndInSilence) {
    const std::filesystem::path folder = std::filesystem::path(TACTIVO_SOURCE_DIR) / "data" / "metronome";
    // One above the largest positive 16-bit sample. Each peak must lie strictly below the one
    // before, so the order of the names matters.
    int previousPeak = 32768;
    for (const char* name : {"accent.wav", "beat.wav", "click.wav"}) {
        const test::CliResult run = test::RunCli({"sound-info", (folder / name).string()});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_NE(run.out.find("status=0\nrate=44100\n"), std::string::npos) << name << run.out;
        EXPECT_NE(run.out.find("usable=1\n"), std::string::npos) << name << run.out;

        // Accent loudest, click softest; both ends fade to nothing, so neither end clicks.
        const std::vector<std::int16_t> samples = test::ReadWave16Samples(folder / name);
        // A shorter file ends the test here: front() and back() need a sample, and size() - 44
        // would wrap round.
        ASSERT_GT(samples.size(), 441u) << name;
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, previousPeak) << name;
        previousPeak = peak;
        EXPECT_EQ(samples.front(), 0) << name;
        EXPECT_EQ(samples.back(), 0) << name;
        // The last 44 samples are about 1 ms. With a peak of 20000 the limit is 200, so 199
        // passes; below a peak of 100 the limit is 0, which even silence fails.
        for (std::size_t i = samples.size() - 44; i < samples.size(); ++i) {
            EXPECT_LT(std::abs(samples[i]), peak / 100) << name << " frame " << i;
        }
    }
}

}  // namespace
}  // namespace tactivo
