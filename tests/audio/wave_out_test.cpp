/*
 * Checks the wave output layer from its plain helpers up to streams that play: volume scaling, the
 * choice and naming of devices, then the silent and ALSA back ends. The playing tests share
 * StreamFixture, which owns six buffers and their headers. Its calls follow the order a stream
 * needs: prepare, write, wait on the done event until the headers are flagged, then unprepare. The
 * ALSA queue tests open the "null" PCM and so need no sound card.
 */
#include "audio/wave_out.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/alsa_wave_out.h"
#include "audio/silent_wave_out.h"
#include "audio/system_wave_out.h"

namespace tactivo {
namespace {

TEST(WaveVolumeTest, ScalesLeftAndRightByTheirHalvesOfTheValue) {
    struct Case {
        std::uint32_t volume;
        unsigned channels;
        std::vector<std::int16_t> in, out;
    };
    // The low 16 bits scale the left channel and the high 16 the right; 0xFFFF leaves a sample as
    // it is. At volume 1, -32768 works out at about -0.5 and has to give 0, so results round
    // toward zero. For the third channel of 0xFFFF0000 the mean of the halves is 0x7FFF, which
    // puts 100 just under 50, hence 49.
    const std::vector<Case> cases{
        {kFullWaveVolume, 2, {32767, -32768}, {32767, -32768}},
        {0x0000FFFFu, 2, {32767, -32768}, {32767, 0}},         // right muted
        {0x80008000u, 2, {-32768, 1000}, {-16384, 500}},
        {0x00010001u, 2, {32767, -32768}, {0, 0}},             // the quietest non-zero volume
        {0x0000FFFFu, 1, {1234, -1234}, {1234, -1234}},        // mono follows the left half
        {0xFFFF0000u, 3, {100, 100, 100}, {0, 100, 49}},       // further channels: the mean
    };
    for (const Case& c : cases) {
        std::vector<std::int16_t> samples = c.in;
        // The count is in frames, not samples: three samples on three channels are one frame.
        ApplyWaveVolume(samples.data(), samples.size() / c.channels, c.channels, c.volume);
        EXPECT_EQ(samples, c.out) << std::hex << c.volume;
    }
}

TEST(DeviceNamesTest, OnlyOutputsAndSoundServersAreListed) {
    // For names with a card, the part before the colon decides: "front" is listed and "hw" is not.
    // Sound servers need the whole name to match, so "pulse" is listed and "pulsefoo" is not.
    const struct {
        const char* pcm;
        bool listed;
    } cases[] = {
        {"sysdefault:CARD=PCH", true},
        {"front:CARD=PCH,DEV=0", true},
        {"hdmi:CARD=HDMI,DEV=1", true},
        {"iec958:CARD=PCH,DEV=0", true},
        {"pulse", true},
        {"pipewire", true},
        {"jack", true},
        {"default", false},
        {"null", false},
        {"hw:CARD=PCH,DEV=0", false},
        {"plughw:CARD=PCH,DEV=0", false},
        {"dmix:CARD=PCH,DEV=0", false},
        {"surround51:CARD=PCH,DEV=0", false},
        {"lavrate", false},
        {"upmix", false},
        {"oss", false},
        {"pulsefoo", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsListedPlaybackPcm(c.pcm), c.listed) << c.pcm;
    }
}

TEST(DeviceNamesTest, RepeatsGetANumberAndEmptyNamesAName) {
    // Names are settled from front to back, and a numbered name must itself be unused. The third
    // "HDMI" becomes "HDMI (3)" because "HDMI (2)" is given out by then. The last entry arrives as
    // "HDMI (2)", finds it taken and gets a number of its own.
    std::vector<std::string> names{"HDMI", "Speakers", "HDMI", "", "HDMI", "HDMI (2)"};
    MakeDeviceNamesUnique(names);
    EXPECT_EQ(names, (std::vector<std::string>{"HDMI", "Speakers", "HDMI (2)", "Unnamed Device",
                                               "HDMI (3)", "HDMI (2) (2)"}));
}

TEST(DeviceNamesTest, SilentOutputComesLastAndKeepsItsNameWhateverAPcmIsCalled) {
    EXPECT_EQ(SystemDeviceNames({}), (std::vector<std::string>{kSilentOutputName}));
    // The silent output's name is reserved ahead of the PCMs, so a PCM with that name gets the
    // number even though it stands earlier in the list.
    EXPECT_EQ(SystemDeviceNames({"Speakers", kSilentOutputName, "Speakers"}),
              (std::vector<std::string>{"Speakers", "Silent Output (2)", "Speakers (2)", kSilentOutputName}));
}

// A few stereo 16-bit buffers and the checks every back end must pass.
class StreamFixture {
public:
    static constexpr int kBuffers = 6;
    static constexpr std::size_t kFrames = 441;  // 10 ms at 44100 Hz

    StreamFixture() {
        for (int i = 0; i < kBuffers; ++i) {
            // Filled before the header takes its address: the header holds a bare pointer, so the
            // vector must not be resized afterwards.
            memory_[static_cast<std::size_t>(i)].assign(kFrames * 2, static_cast<std::int16_t>(i * 100));
            WaveHeader& header = headers_[static_cast<std::size_t>(i)];
            header.data = reinterpret_cast<std::uint8_t*>(memory_[static_cast<std::size_t>(i)].data());
            // The length is in bytes: 441 frames of 4 bytes are 1764.
            header.bufferLength = static_cast<std::uint32_t>(kFrames * 4);
            header.user = i;
        }
    }

    static WaveFormat Format() {
        WaveFormat format;
        format.channels = 2;
        format.sampleRate = 44100;
        format.bitsPerSample = 16;
        format.blockAlign = 4;
        format.avgBytesPerSecond = 44100 * 4;
        return format;
    }

    // An atomic read, because the test polls the flag while the stream may still be setting it.
    bool Done(int i) const { return (headers_[static_cast<std::size_t>(i)].flags.load() & kHeaderDone) != 0; }

    void WriteAll(WaveOutStream& stream) {
        for (WaveHeader& header : headers_) {
            // Writing an unprepared header has to be refused without spoiling it, as the next two
            // calls use the same header.
            ASSERT_EQ(stream.Write(header), kWaveUnprepared);
            ASSERT_EQ(stream.Prepare(header), kWaveOk);
            ASSERT_EQ(stream.Write(header), kWaveOk);
        }
    }

    // Waits on the done event until every buffer is done; at each wake-up the done buffers
    // must be the first ones queued.
    void ExpectCompletionInOrder(LEvent& done) {
        int seenDone = 0;
        while (seenDone < kBuffers) {
            ASSERT_TRUE(done.Wait(5000)) << "no completion after buffer " << seenDone;
            // The reset comes before the flags are read. A buffer that finishes during the scan
            // then sets the event again; a reset after the scan could wipe out that signal and
            // leave the next wait to time out.
            done.Reset();
            int prefix = 0;
            while (prefix < kBuffers && Done(prefix)) ++prefix;
            for (int i = prefix; i < kBuffers; ++i) EXPECT_FALSE(Done(i)) << "buffer " << i << " before " << prefix;
            // One wake-up may cover several buffers or no new one, so progress is taken from the
            // flags and not counted per event.
            seenDone = prefix;
        }
    }

    void ExpectAllReturned(WaveOutStream& stream) {
        for (int i = 0; i < kBuffers; ++i) {
            EXPECT_TRUE(Done(i)) << i;
            EXPECT_EQ(stream.Unprepare(headers_[static_cast<std::size_t>(i)]), kWaveOk) << i;
        }
    }

    std::array<WaveHeader, kBuffers>& Headers() { return headers_; }

private:
    std::array<std::vector<std::int16_t>, kBuffers> memory_;
    // The stream flags these headers as buffers finish, so the fixture has to stay alive until
    // playback has ended.
    std::array<WaveHeader, kBuffers> headers_;
};

TEST(SystemWaveOutTest, SilentOutputIsTheLastDevice) {
    WaveOutLayer& layer = SystemWaveOutLayer();
    // Valid indices run from 0 to count - 1. `count` itself must give an empty name and a bad
    // device, not wrap round or fall back to another output.
    const std::int32_t count = layer.RefreshDevices();
    ASSERT_GE(count, 1);
    EXPECT_EQ(layer.DeviceName(count - 1), kSilentOutputName);
    EXPECT_EQ(layer.DeviceName(count), "");
    std::unique_ptr<WaveOutStream> stream;
    LEvent done;
    EXPECT_EQ(layer.Open(count, StreamFixture::Format(), done, WaveOpenMode::kAsIs, stream), kWaveBadDevice);
}

TEST(SilentWaveOutTest, CompletesEveryBufferInOrder) {
    StreamFixture buffers;
    LEvent done;
    std::unique_ptr<WaveOutStream> stream;
    ASSERT_EQ(OpenSilentWaveOut(StreamFixture::Format(), done, stream), kWaveOk);
    buffers.WriteAll(*stream);
    // Five buffers of 10 ms are queued ahead of this one, so it cannot have finished straight
    // after being written.
    EXPECT_EQ(stream->Unprepare(buffers.Headers()[5]), kWaveStillPlaying);
    buffers.ExpectCompletionInOrder(done);
    buffers.ExpectAllReturned(*stream);
}

TEST(SilentWaveOutTest, ResetReturnsEveryQueuedBufferAtOnce) {
    StreamFixture buffers;
    LEvent done;
    std::unique_ptr<WaveOutStream> stream;
    ASSERT_EQ(OpenSilentWaveOut(StreamFixture::Format(), done, stream), kWaveOk);
    buffers.WriteAll(*stream);
    ASSERT_EQ(stream->Reset(), kWaveOk);
    // Reset has to signal the event as well as flag the headers, or a thread waiting for
    // completions would sleep on.
    EXPECT_TRUE(done.IsSet());
    buffers.ExpectAllReturned(*stream);
}

TEST(SilentWaveOutTest, RefusesFormatsOtherThan16BitPcm) {
    WaveFormat format = StreamFixture::Format();
    format.bitsPerSample = 24;
    // Two channels of 3 bytes make 6, so the alignment agrees with 24 bits and the refusal is
    // about the sample size.
    format.blockAlign = 6;
    LEvent done;
    std::unique_ptr<WaveOutStream> stream;
    EXPECT_EQ(OpenSilentWaveOut(format, done, stream), kWaveBadFormat);
    EXPECT_EQ(stream, nullptr);
}

// ALSA's own "null" PCM takes any stream and discards it: the real back end without hardware.
class AlsaNullTest : public testing::TestWithParam<WaveOpenMode> {
protected:
    void SetUp() override {
        volume_ = std::make_shared<WaveVolume>(kFullWaveVolume);
        const WaveOutResult result =
            OpenAlsaWaveOut("null", StreamFixture::Format(), done_, GetParam(), volume_, stream_);
        // A skip in SetUp keeps the test body from running, where stream_ would be used while
        // still null.
        if (result != kWaveOk) GTEST_SKIP() << "ALSA's null PCM cannot be opened here (result " << result << ")";
    }

    LEvent done_;
    std::shared_ptr<WaveVolume> volume_;
    // Declared last and therefore destroyed first, before the event and the volume it was opened
    // with.
    std::unique_ptr<WaveOutStream> stream_;
};

TEST_P(AlsaNullTest, CompletesTheQueueInOrderAndCloses) {
    StreamFixture buffers;
    buffers.WriteAll(*stream_);
    buffers.ExpectCompletionInOrder(done_);
    buffers.ExpectAllReturned(*stream_);
    // Closes the stream while `buffers` is still in scope; left to the fixture, it would close
    // after the buffers were gone.
    stream_.reset();
}

TEST_P(AlsaNullTest, ResetReturnsEveryQueuedBufferAtOnceAndPlaysOnAfterwards) {
    StreamFixture buffers;
    buffers.WriteAll(*stream_);
    ASSERT_EQ(stream_->Reset(), kWaveOk);
    buffers.ExpectAllReturned(*stream_);

    // Fresh headers on the same stream. done_ may still be set from the reset, in which case the
    // first wake-up finds nothing done and the loop waits again.
    StreamFixture again;
    again.WriteAll(*stream_);
    again.ExpectCompletionInOrder(done_);
}

INSTANTIATE_TEST_SUITE_P(Modes, AlsaNullTest,
                         testing::Values(WaveOpenMode::kAsIs, WaveOpenMode::kAllowConversion),
                         [](const testing::TestParamInfo<WaveOpenMode>& info) {
                             // The returned text becomes part of the test's name, where gtest
                             // takes letters, digits and underscores but no spaces or punctuation.
                             return info.param == WaveOpenMode::kAsIs ? "AsIs" : "AllowConversion";
                         });

TEST(AlsaWaveOutTest, AMissingPcmIsABadDevice) {
    LEvent done;
    std::unique_ptr<WaveOutStream> stream;
    auto volume = std::make_shared<WaveVolume>(kFullWaveVolume);
    EXPECT_EQ(OpenAlsaWaveOut("tactivo_no_such_pcm", StreamFixture::Format(), done,
                              WaveOpenMode::kAsIs, volume, stream),
              kWaveBadDevice);
}

}  // namespace
}  // namespace tactivo
