/*
 * Checks audio output without sound hardware, by putting a fake wave-out layer under the real
 * device code. The first group compares pure functions with fixed tables: buffer size, wave
 * format, sample conversion, volume and level. The second turns a stored setting or a name into a
 * device configuration. The last follows a device through opening, writing, reaping and closing:
 * WriteBuffer queues converted frames, the fake completes them on request, and ReapBuffer on a
 * second thread takes them back in queue order. The fixtures build the layer before the device
 * that plays through it.
 */
#include "audio/output_device.h"
#include "audio/output_format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "audio/beat_map.h"
#include "audio/chain_fixtures.h"
#include "audio/fake_wave_out.h"
#include "settings/settings_store.h"

namespace tactivo {
namespace {

// Stands for the player's done-handler thread: its stop request ends ReapBuffer.
class OwnerThread : public LThread {
public:
    // The thread keeps only a reference, so the device has to outlive it. In the reap test the
    // device is a fixture member and the thread a local, which gives that order.
    explicit OwnerThread(WaveOutDevice& device) : LThread("Owner"), device_(device) {}
    // Stopping here, while the derived members still exist, keeps Run from touching counters that
    // have already been destroyed. Leaving it to the base destructor would be too late.
    ~OwnerThread() override { Stop(); }
    // Goes up only after ReapBuffer has returned, so a test that sees the new count can also rely
    // on the position and levels of that buffer.
    std::atomic<int> reaped{0};
    // Starts as true so that a false value proves the loop in Run ended because ReapBuffer
    // returned false.
    std::atomic<bool> lastResult{true};

protected:
    void Run() override {
        while (device_.ReapBuffer()) ++reaped;
        lastResult = false;
    }

private:
    WaveOutDevice& device_;
};

// ---- tables -------------------------------------------------------------------------------

TEST(OutputDeviceTables, BufferHoldsATenthOfASecondWithinLimits) {
    // A tenth of 44100 is 4410. The last two rates hit the limits: 100 Hz would give 10 frames and
    // is raised to 20, and 96000 Hz would give 9600 and is held at 8192.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{
        {44100, 4410}, {8000, 800}, {100, 20}, {96000, 8192}};
    for (const auto& [rate, frames] : cases) EXPECT_EQ(BufferFramesFor(rate), frames) << rate;
}

TEST(OutputDeviceTables, FormatsByChannelCount) {
    struct Case {
        std::uint8_t channels;
        std::uint16_t tag;
        std::uint32_t mask;
    };
    // One and two channels use the plain PCM tag with no speaker mask. From three channels on the
    // format is extensible and carries a mask, and nine channels, past the last layout in the
    // table, get only the top bit.
    const std::vector<Case> cases{{1, kWaveFormatPcm, 0},        {2, kWaveFormatPcm, 0},
                                  {3, kWaveFormatExtensible, 0x103}, {4, kWaveFormatExtensible, 0x107},
                                  {5, kWaveFormatExtensible, 0x10F}, {6, kWaveFormatExtensible, 0x60F},
                                  {7, kWaveFormatExtensible, 0x70F}, {8, kWaveFormatExtensible, 0x63F},
                                  {9, kWaveFormatExtensible, 0x80000000u}};
    for (const Case& c : cases) {
        const WaveFormat format = OutputWaveFormat(48000, c.channels);
        EXPECT_EQ(format.formatCode, c.tag) << int(c.channels);
        EXPECT_EQ(format.channelMask, c.mask) << int(c.channels);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(format.blockAlign, c.channels * 2);
        EXPECT_EQ(format.avgBytesPerSecond, 48000u * c.channels * 2);
        // The valid bits and the sub-format belong to the extensible form, so they are checked
        // only where that form is used.
        if (c.channels > 2) {
            EXPECT_EQ(format.validBitsPerSample, 16);
            EXPECT_EQ(format.subFormat, kWaveFormatPcm);
        }
    }
}

TEST(OutputDeviceTables, ConversionTo16BitRoundsWithoutClipping) {
    // The results fit adding 8 and shifting right by 4, which rounds halves upward: 8 gives 1 but
    // -8 gives 0. At the top, 524279 + 8 still shifts to 32767, while 524280 + 8 is 524288, which
    // shifts to 32768 and wraps to -32768.
    const std::vector<std::pair<Sample, std::int16_t>> cases{
        {524272, 32767}, {524279, 32767}, {524280, -32768}, {-524288, -32768},
        {0, 0}, {7, 0}, {8, 1}, {-8, 0}, {-9, -1}};
    for (const auto& [internal, expected] : cases) {
        EXPECT_EQ(InternalTo16Bit(internal), expected) << internal;
    }
}

// The buffer form works in blocks: every sample converts as the single-sample form does,
// including a remainder shorter than a block.
TEST(OutputDeviceTables, BufferConversionMatchesTheSampleConversion) {
    std::vector<Sample> samples(3 * 64 + 17);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The unsigned multiplication wraps by definition and scatters the values over the whole
        // 32-bit range, positive and negative.
        samples[i] = static_cast<Sample>(static_cast<std::uint32_t>(i) * 2654435761u);
    }
    // The extremes sit at both ends, so one falls at the start of the first block and the other in
    // the remainder of 17. Adding 8 to the maximum no longer fits in 32 bits, so both forms have
    // to agree there too.
    samples.front() = std::numeric_limits<Sample>::max();
    samples.back() = std::numeric_limits<Sample>::min();
    for (const std::size_t count : {std::size_t{0}, std::size_t{5}, std::size_t{64}, samples.size()}) {
        // The fill value shows writes past the end: entries from `count` onward must still hold
        // it, and with a count of 0 that means the whole buffer.
        std::vector<std::int16_t> out(samples.size(), 0x5555);
        InternalTo16Bit(samples.data(), out.data(), count);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::int16_t expected = i < count ? InternalTo16Bit(samples[i]) : std::int16_t{0x5555};
            ASSERT_EQ(out[i], expected) << "sample " << i << " of " << count;
        }
    }
}

TEST(OutputDeviceTables, DeviceVolumeForMasterLevel) {
    // The middle values are 1424 for each step above -48: level -47 gives 1424 and level -2 gives
    // 46 * 1424 = 65504. Level -1 would give 66928 and is capped at 65535. At -48 and below the
    // result stays at 1, not 0.
    const std::vector<std::pair<int, std::uint16_t>> cases{
        {-128, 1}, {-48, 1}, {-47, 1424}, {-2, 65504}, {-1, 65535}, {0, 65535}, {127, 65535}};
    for (const auto& [level, volume] : cases) {
        EXPECT_EQ(DeviceVolumeForLevel(static_cast<std::int8_t>(level)), volume) << level;
    }
}

TEST(OutputDeviceTables, LevelOfAPeak) {
    // Levels are 20 * log10(peak / 131072) in whole decibels: half of 131072 gives -6 and 524272,
    // almost four times it, gives 12. Zero has no logarithm and maps to -127.
    const std::vector<std::pair<std::int32_t, int>> cases{
        {0, -127}, {1, -102}, {131072, 0}, {65536, -6}, {524272, 12}, {2147483647, 84}};
    for (const auto& [peak, level] : cases) EXPECT_EQ(LevelForPeak(peak), level) << peak;
}

// ---- configuration ------------------------------------------------------------------------

class SoundOutConfigTest : public testing::Test {
protected:
    // Declared before `scoped_`, which is built from it. Members are destroyed in reverse order,
    // so the layer is still there when `scoped_` goes.
    FakeWaveOutLayer layer_{{"Speakers", "USB Headset"}};
    ScopedWaveOutLayer scoped_{layer_};
};

// One stored setting and the configuration expected from it. `name` becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores. Number 0 covers both
// the default device and a system name that was not found; an empty `displayName` marks the
// second.
struct SettingCase {
    const char* name;
    std::u16string stored;
    OutputKind kind;
    std::int32_t deviceNumber;
    std::u16string displayName;
    std::u16string deviceName;
};

// The base fixture is already a testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ReadSoundOutConfigTest : public SoundOutConfigTest,
                               public testing::WithParamInterface<SettingCase> {};

TEST_P(ReadSoundOutConfigTest, TurnsTheSettingIntoADevice) {
    const SettingCase& c = GetParam();
    ASSERT_TRUE(WriteSetting(kSoundOutDeviceSetting, c.stored));
    const SoundOutConfig config = ReadSoundOutConfig();
    EXPECT_EQ(config.kind, c.kind);
    EXPECT_EQ(config.deviceNumber, c.deviceNumber);
    EXPECT_EQ(config.displayName, c.displayName);
    EXPECT_EQ(config.deviceName, c.deviceName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSoundOutConfigTest,
    testing::Values(
        SettingCase{"Empty", u"", OutputKind::kSystem, 0, u"[MME] Default Playback Device",
                    u"Default Playback Device"},
        SettingCase{"DefaultSoundOut", u"[Default Sound Out]", OutputKind::kSystem, 0,
                    u"[MME] Default Playback Device", u"Default Playback Device"},
        SettingCase{"UntaggedDefault", u"Default Playback Device", OutputKind::kSystem, 0,
                    u"[MME] Default Playback Device", u"Default Playback Device"},
        SettingCase{"NamedDevice", u"[MME] USB Headset", OutputKind::kSystem, 2, u"[MME] USB Headset",
                    u"USB Headset"},
        SettingCase{"TagIgnoresCaseAndSpaces", u"[mme] \t Speakers", OutputKind::kSystem, 1,
                    u"[MME] Speakers", u"Speakers"},
        SettingCase{"UntaggedName", u"Speakers", OutputKind::kSystem, 1, u"[MME] Speakers", u"Speakers"},
        SettingCase{"NameIsCaseSensitive", u"[MME] speakers", OutputKind::kSystem, 0, u"", u"speakers"},
        SettingCase{"Missing", u"[MME] Old Card", OutputKind::kSystem, 0, u"", u"Old Card"},
        SettingCase{"DirectSound", u"[DirectSound] Speakers", OutputKind::kSharedMixer, 3, u"", u"Speakers"},
        SettingCase{"Asio", u"[asio] Speakers", OutputKind::kDirectDriver, 3, u"", u"Speakers"}),
    [](const testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.name); });

TEST_F(SoundOutConfigTest, DeviceListStartsWithTheDefaultAndFollowsRefreshes) {
    EXPECT_EQ(SoundOutDeviceList(),
              (std::vector<std::u16string>{u"Default Playback Device", u"Speakers", u"USB Headset"}));
    layer_.SetDeviceNames({"USB Headset"});
    // The name is looked up among the devices present now: the headset was number 2 behind the
    // speakers and is number 1 once they are gone. The count leaves out the default entry that
    // heads the list.
    EXPECT_EQ(BuildSoundOutConfig(u"USB Headset", OutputKind::kSystem).deviceNumber, 1);
    EXPECT_EQ(SoundOutDeviceCount(), 1);
}

TEST_F(SoundOutConfigTest, DeviceVolumeGoesToTheConfiguredDeviceOnBothChannels) {
    WaveOutDevice device;
    device.Configure(BuildSoundOutConfig(u"USB Headset", OutputKind::kSystem));
    device.SetDeviceVolume(-2);
    std::uint32_t volume = 0;
    // Configured numbers start at 1 because 0 is the default device, while the layer counts from
    // 0. The headset is therefore number 2 in the configuration and device 1 here.
    ASSERT_EQ(layer_.GetVolume(1, volume), kWaveOk);
    // The low 16 bits hold the left channel and the high 16 bits the right, so equal halves mean
    // equal volume on both.
    EXPECT_EQ(volume, 65504u | (65504u << 16));
    ASSERT_EQ(layer_.GetVolume(kWaveMapper, volume), kWaveOk);
    EXPECT_EQ(volume, kFullWaveVolume);  // the default device is left alone

    device.Configure(BuildSoundOutConfig(u"", OutputKind::kSystem));
    device.SetDeviceVolume(-100);
    ASSERT_EQ(layer_.GetVolume(kWaveMapper, volume), kWaveOk);
    EXPECT_EQ(volume, 0x00010001u);
}

// ---- the device ---------------------------------------------------------------------------

class WaveOutDeviceTest : public testing::Test {
protected:
    FakeWaveOutLayer layer_{{"Speakers"}};
    ScopedWaveOutLayer scoped_{layer_};
    // Declared last and so destroyed first, while the fake layer is still in place for any closing
    // the device has to do.
    WaveOutDevice device_;

    SourceRef Source(std::int32_t rate, std::uint8_t channels, std::vector<Sample> samples) {
        return MakeSource<test::BufferSource>(rate, channels, std::move(samples),
                                              kFullScale16Internal);
    }
};

TEST_F(WaveOutDeviceTest, OpensAsIsFirstThenAllowingConversion) {
    // Refuses the as-is open and accepts the converting one, so a successful open must have taken
    // both steps. No configuration was set, hence the default device in the recorded call.
    layer_.SetAcceptedModes(false, true);
    ASSERT_TRUE(device_.OpenDevice(Source(44100, 6, {}), nullptr));
    const auto calls = layer_.OpenCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].mode, WaveOpenMode::kAsIs);
    EXPECT_EQ(calls[1].mode, WaveOpenMode::kAllowConversion);
    EXPECT_EQ(calls[1].device, kWaveMapper);
    EXPECT_EQ(calls[1].format.channelMask, 0x60Fu);
    EXPECT_EQ(device_.BufferFrames(), 4410);
    EXPECT_TRUE(device_.IsOpen());
    for (int slot = 0; slot < WaveOutDevice::kSlotCount; ++slot) EXPECT_TRUE(device_.IsSlotFree(slot));
}

// A source that counts how often its bars are asked for.
class MappedSource : public test::BufferSource {
public:
    explicit MappedSource(int& asked) : BufferSource(44100, 1, {}, kFullScale16Internal), asked_(asked) {}
    std::shared_ptr<const BeatMap> PlayingBeatMap() const override {
        // The method is const, but the counter is reached through a reference and can still be
        // changed. The counter lives in the test, which closes the device before it goes out of
        // scope.
        ++asked_;
        auto map = std::make_shared<BeatMap>();
        const std::int64_t beats[] = {0, 22050};
        map->AppendBar(beats, 44100, 4, 120.0);
        return map;
    }

private:
    int& asked_;
};

TEST_F(WaveOutDeviceTest, OnlyAnOutputThatPublishesTheBarsHasThemLaidOut) {
    for (const bool publishes : {false, true}) {
        SCOPED_TRACE(publishes);
        // Set before opening, because the count is checked straight after the open, before
        // anything has been written.
        layer_.SetPublishesBeats(publishes);
        int asked = 0;
        ASSERT_TRUE(device_.OpenDevice(MakeSource<MappedSource>(asked), nullptr));
        EXPECT_EQ(asked, publishes ? 1 : 0);
        EXPECT_EQ(device_.PublishesBeats(), publishes);
        EXPECT_EQ(device_.PublishedBeatMap() != nullptr, publishes);
        device_.CloseDevice();
        EXPECT_EQ(device_.PublishedBeatMap(), nullptr) << "once closed";
    }
}

TEST_F(WaveOutDeviceTest, AFailedOpenReleasesTheSource) {
    layer_.SetAcceptedModes(false, false);
    SourceRef source = Source(44100, 1, {});
    EXPECT_FALSE(device_.OpenDevice(source, nullptr));
    EXPECT_FALSE(device_.IsOpen());
    // The device never hands out a null source here: after a failure it holds an empty one. The
    // local `source` keeps the original alive, so only the device's own reference is being tested.
    EXPECT_EQ(device_.Source()->Status(), kSourceEmpty);
}

TEST_F(WaveOutDeviceTest, AMissingDeviceNumberFailsToOpen) {
    SoundOutConfig config = BuildSoundOutConfig(u"Speakers", OutputKind::kDirectDriver);
    device_.Configure(config);
    EXPECT_FALSE(device_.OpenDevice(Source(44100, 1, {}), nullptr));
}

TEST_F(WaveOutDeviceTest, WriteConvertsAndQueuesAtMostOneBuffer) {
    // 100 Hz: 20 frames a buffer. Left a loud ramp, right silence.
    std::vector<Sample> samples;
    for (int f = 0; f < 30; ++f) {
        // The ramp rises by 160, which is 10 steps at 16 bits, so a shifted or swapped frame shows
        // up. Frame 3 carries the value that wraps, and its left sample is index 6 of the buffer.
        samples.push_back(f == 3 ? 524280 : f * 160);
        samples.push_back(0);
    }
    ASSERT_TRUE(device_.OpenDevice(Source(100, 2, samples), nullptr));
    // Asks for far more than a buffer holds, and each call still queues 20 frames. The source has
    // only 30, yet the position after the second buffer is 40: it counts frames queued, also past
    // the end of the sound.
    device_.WriteBuffer(1000);
    device_.WriteBuffer(1000);
    EXPECT_EQ(device_.WriteIndex(), 2);
    EXPECT_FALSE(device_.IsSlotFree(0));
    EXPECT_FALSE(device_.IsSlotFree(1));

    const auto written = layer_.Written();
    ASSERT_EQ(written.size(), 2u);
    ASSERT_EQ(written[0].samples.size(), 40u);
    EXPECT_EQ(written[0].user, 20);  // the source position after the buffer
    EXPECT_EQ(written[1].user, 40);
    for (int f = 0; f < 20; ++f) {
        EXPECT_EQ(written[0].samples[2 * f], InternalTo16Bit(samples[2 * f])) << f;
        EXPECT_EQ(written[0].samples[2 * f + 1], 0);
    }
    EXPECT_EQ(written[0].samples[6], -32768);  // 524280 wraps, it is not clipped
}

TEST_F(WaveOutDeviceTest, ReapTakesBuffersInQueueOrderWithTheirPositionAndLevels) {
    std::vector<Sample> samples(40 * 2, 0);
    samples[0] = 131072;   // first buffer, left: 0 dB
    // Index 41 is odd, so it is a right sample, and it belongs to frame 20, the first of the
    // second buffer.
    samples[41] = -65536;  // second buffer, right: -6 dB
    OwnerThread owner(device_);
    ASSERT_TRUE(device_.OpenDevice(Source(100, 2, samples), &owner));
    device_.WriteBuffer(20);
    device_.WriteBuffer(20);
    owner.Start();

    // Buffers are completed one at a time, and the next only after the checks, because reaping it
    // would replace the position and levels being read.
    layer_.Complete(1);
    while (owner.reaped.load() < 1) std::this_thread::yield();
    EXPECT_EQ(device_.PlayedPosition(), 20);
    LevelRecord levels = device_.CurrentLevels();
    EXPECT_EQ(levels.channels, 2);
    EXPECT_EQ(levels.levels[0], 0);
    EXPECT_EQ(levels.levels[1], -127);
    EXPECT_TRUE(device_.IsSlotFree(0));
    EXPECT_FALSE(device_.IsSlotFree(1));

    layer_.Complete(1);
    while (owner.reaped.load() < 2) std::this_thread::yield();
    EXPECT_EQ(device_.PlayedPosition(), 40);
    levels = device_.CurrentLevels();
    EXPECT_EQ(levels.levels[0], -127);
    EXPECT_EQ(levels.levels[1], -6);

    owner.Stop();  // the reap that waits for slot 2 gives up on the stop request
    EXPECT_FALSE(owner.lastResult.load());
    EXPECT_EQ(owner.reaped.load(), 2);
}

TEST_F(WaveOutDeviceTest, WriteLeavesABusySlotAlone) {
    std::vector<Sample> samples(20 * 70, 1600);
    ASSERT_TRUE(device_.OpenDevice(Source(100, 1, samples), nullptr));
    // Nothing completes, so the slots fill up and the index wraps to 0. The three extra calls find
    // slot 0 still queued and must neither write nor advance.
    for (int i = 0; i < WaveOutDevice::kSlotCount + 3; ++i) device_.WriteBuffer(20);
    EXPECT_EQ(layer_.Written().size(), static_cast<std::size_t>(WaveOutDevice::kSlotCount));
    EXPECT_EQ(device_.WriteIndex(), 0);
}

TEST_F(WaveOutDeviceTest, CloseReturnsEveryBufferAndReleasesTheSource) {
    SourceRef source = Source(100, 1, std::vector<Sample>(200, 16));
    ASSERT_TRUE(device_.OpenDevice(source, nullptr));
    for (int i = 0; i < 5; ++i) device_.WriteBuffer(20);
    EXPECT_EQ(layer_.QueuedCount(), 5);
    device_.CloseDevice();
    EXPECT_EQ(layer_.QueuedCount(), 0);
    EXPECT_GE(layer_.ResetCount(), 1);
    EXPECT_FALSE(layer_.IsOpen());
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.PlayedPosition(), 0);
    EXPECT_EQ(device_.Source()->Status(), kSourceEmpty);
    // Every slot is unprepared once, not just the five that were written.
    EXPECT_EQ(layer_.UnprepareCalls(), WaveOutDevice::kSlotCount);
}

TEST_F(WaveOutDeviceTest, CloseGivesUpOnStuckBuffersAfterItsBudget) {
    ASSERT_TRUE(device_.OpenDevice(Source(100, 1, {}), nullptr));
    layer_.SetUnprepareStuck(true);
    device_.CloseDevice();
    // One try per slot, plus one retry for every 50 ms of the 1000 ms budget.
    EXPECT_EQ(layer_.UnprepareCalls(), WaveOutDevice::kSlotCount + 20);
    EXPECT_FALSE(device_.IsOpen());
}

}  // namespace
}  // namespace tactivo
