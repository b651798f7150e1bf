/*
 * Tests the base behaviour of sound sources, the counted reference SourceRef and the filter that
 * wraps another source. A probe source with fixed answers counts its own destruction, so a test
 * can tell exactly when the last reference went away. The counter belongs to the test and is
 * declared before the references, because locals are destroyed in reverse order and the probe's
 * destructor still writes to it. The filter tests read the probe both directly and through the
 * wrapper to show that calls are passed on.
 */
#include "audio/sound_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace tactivo {
namespace {

// A source that counts its own destruction and answers code 9 with 42.
class ProbeSource : public LSoundSource {
public:
    ProbeSource(int rate, int channels, int* destroyed, SourceStatus status = kSourceUsable)
        : LSoundSource(rate, static_cast<std::uint8_t>(channels), 1000), destroyed_(destroyed) {
        // Set only when a failure is asked for, so that the base class's own verdict on a bad rate
        // or channel count is not overwritten.
        if (status != kSourceUsable) SetStatus(status);
    }
    ~ProbeSource() override { ++*destroyed_; }
    void Read(Sample* out, std::int32_t frames) override {
        // A frame holds one sample for each channel, so a stereo read writes twice `frames`
        // values.
        for (int i = 0; i < frames * Channels(); ++i) out[i] = 7;
        position_ += frames;
    }
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return 500; }
    void Seek(std::int32_t frame) override { position_ = frame; }
    bool Query(std::int32_t code, std::int32_t& value) override {
        // An unknown code leaves `value` as it was.
        if (code != 9) return false;
        value = 42;
        return true;
    }

private:
    int* destroyed_;
    std::int32_t position_ = 0;
};

// Supplies Read alone; position, length, seeking and queries come from LFilterSource, which is
// what the filter tests examine.
class PassThrough : public LFilterSource {
public:
    using LFilterSource::LFilterSource;
    void Read(Sample* out, std::int32_t frames) override { Inner().Read(out, frames); }
};

TEST(SoundSourceTest, InvalidRateOrChannelsAreReplacedAndMarkedMalformed) {
    struct Case {
        int rate, channels, wantRate, wantChannels;
        SourceStatus wantStatus;
    } cases[] = {
        {48000, 2, 48000, 2, kSourceUsable},
        {0, 2, 44100, 2, kSourceMalformed},
        {-5, 1, 44100, 1, kSourceMalformed},
        {22050, 0, 22050, 1, kSourceMalformed},
        {0, 0, 44100, 1, kSourceMalformed},
    };
    for (const auto& c : cases) {
        int destroyed = 0;
        SourceRef ref = MakeSource<ProbeSource>(c.rate, c.channels, &destroyed);
        EXPECT_EQ(ref->SampleRate(), c.wantRate) << c.rate << "/" << c.channels;
        EXPECT_EQ(ref->Channels(), c.wantChannels) << c.rate << "/" << c.channels;
        EXPECT_EQ(ref->Status(), c.wantStatus) << c.rate << "/" << c.channels;
    }
}

TEST(SoundSourceTest, SilentSourceWritesZerosAndStaysAtZero) {
    LSilentSource silent;
    EXPECT_EQ(silent.Status(), kSourceEmpty);
    EXPECT_EQ(silent.SampleRate(), 11025);
    EXPECT_EQ(silent.Channels(), 1);
    EXPECT_EQ(silent.Peak(), 0x200000);
    // Filled with -1 so that written zeros can be told from untouched memory; the extra element
    // guards the end.
    std::vector<Sample> buffer(101, -1);
    silent.Read(buffer.data(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[100], -1) << "wrote past the requested frames";
    EXPECT_EQ(silent.GetPosition(), 0);
    EXPECT_EQ(silent.GetLength(), 0);
    std::int32_t value = 5;
    EXPECT_FALSE(silent.Query(1, value));
    // A refused query must not change the caller's variable.
    EXPECT_EQ(value, 5);
}

TEST(SourceRefTest, DefaultAndEmptyHoldAnEmptyPlaceholder) {
    SourceRef ref;
    // A reference without a source still points at an object, so callers can use it without a null
    // check.
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_EQ(ref->Status(), kSourceEmpty);
    EXPECT_EQ(SourceRef::Empty()->Status(), kSourceEmpty);
}

TEST(SourceRefTest, LastReleaseDestroysTheSource) {
    int destroyed = 0;
    {
        SourceRef a = MakeSource<ProbeSource>(44100, 1, &destroyed);
        {
            SourceRef b = a;
            SourceRef c;
            // `c` gives up its placeholder and becomes the third reference. Leaving the block
            // drops two of them, and the source must live on through `a`.
            c = b;
        }
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SourceRefTest, SelfAssignmentKeepsTheSourceAlive) {
    int destroyed = 0;
    SourceRef ref = MakeSource<ProbeSource>(44100, 1, &destroyed);
    LSoundSource* held = ref.get();
    SourceRef& alias = ref;
    // This is the only reference. Releasing the old source before taking the new one would destroy
    // it in the middle of the assignment.
    ref = alias;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(ref.get(), held);
    ref.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(SourceRefTest, ResetOfTheLastReferenceLeavesAPlaceholder) {
    int destroyed = 0;
    SourceRef ref = MakeSource<ProbeSource>(44100, 1, &destroyed);
    ref.Reset();
    EXPECT_EQ(destroyed, 1);
    // After Reset the reference can still be dereferenced, now to an empty source.
    EXPECT_EQ(ref->Status(), kSourceEmpty);
}

TEST(FilterSourceTest, CopiesFormatAndForwardsToAUsableInner) {
    int destroyed = 0;
    SourceRef inner = MakeSource<ProbeSource>(32000, 2, &destroyed);
    {
        PassThrough filter(inner);
        EXPECT_EQ(filter.Status(), kSourceUsable);
        EXPECT_EQ(filter.SampleRate(), 32000);
        EXPECT_EQ(filter.Channels(), 2);
        EXPECT_EQ(filter.Peak(), 1000);
        filter.Seek(123);
        // Seeking through the filter moves the inner source itself; the two share one position.
        EXPECT_EQ(inner->GetPosition(), 123);
        EXPECT_EQ(filter.GetPosition(), 123);
        EXPECT_EQ(filter.GetLength(), 500);
        std::int32_t value = 0;
        EXPECT_TRUE(filter.Query(9, value));
        EXPECT_EQ(value, 42);
        EXPECT_FALSE(filter.Query(4, value));
    }
    // The filter went out of scope above. Had it kept its reference, this Reset would not be the
    // last release and the count would stay 0.
    inner.Reset();
    EXPECT_EQ(destroyed, 1) << "the filter released its inner source";
}

TEST(FilterSourceTest, OverAFailedSourceCarriesStatus2AndStillForwards) {
    int destroyed = 0;
    SourceRef failed = MakeSource<ProbeSource>(44100, 1, &destroyed, kSourceCannotOpen);
    PassThrough filter(failed);
    // The filter does not copy the inner status: it reports that its inner source is unusable, not
    // that a file could not be opened.
    EXPECT_EQ(filter.Status(), kSourceInnerUnusable);
    // A bad status does not cut the filter off; seeking, length and queries still reach the inner
    // source.
    filter.Seek(10);
    EXPECT_EQ(filter.GetPosition(), 10);
    EXPECT_EQ(filter.GetLength(), 500);
    std::int32_t value = 0;
    EXPECT_TRUE(filter.Query(9, value));
    EXPECT_EQ(value, 42);
}

}  // namespace
}  // namespace tactivo
