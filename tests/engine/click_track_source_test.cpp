/*
 * Checks, sample by sample, which sound a click track plays at which frame, how long it plays and
 * in which channels. A test describes its rhythm with Rhythm and SoundSpec, EngineRecord turns
 * that into the record a track is built from, and Render reads the track in calls of a chosen
 * size. Onsets decodes the rendered samples back into a list of sounds, which is compared with the
 * list Grid lays out. This works because the sounds are IndexSource objects, whose samples carry
 * their own tag, frame and channel.
 */
#include "engine/click_track_source.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/index_source.h"

namespace tactivo {
namespace {

using test::EncodeSample;
using test::IndexSource;
using test::SampleChannel;
using test::SampleFrame;
using test::SampleTag;

// The tags must differ and be above 0: EncodeSample multiplies them by 1,000,000, so a decoded
// sample names its sound and cannot be mistaken for silence.
constexpr std::int32_t kAccentTag = 1;
constexpr std::int32_t kBeatTag = 2;
constexpr std::int32_t kClickTag = 3;

// One sound of a test rhythm: 2000 frames, 44100 Hz mono, usable unless told otherwise.
struct SoundSpec {
    // Short enough to play whole on the grids of most tests here: the tightest interval in the
    // grid test is 9450 frames, and half of it, 4725, is still more than 2000.
    std::int32_t lengthFrames = 2000;
    std::int32_t rate = 44100;
    std::uint8_t channels = 1;
    SourceStatus status = kSourceUsable;

    // Each setter returns a changed copy, so calls can be chained inside a table entry and the
    // spec they start from stays as it was.
    SoundSpec Length(std::int32_t v) const { auto s = *this; s.lengthFrames = v; return s; }
    SoundSpec Rate(std::int32_t v) const { auto s = *this; s.rate = v; return s; }
    SoundSpec Channels(std::uint8_t v) const { auto s = *this; s.channels = v; return s; }
    SoundSpec Status(SourceStatus v) const { auto s = *this; s.status = v; return s; }
};

SoundSpec Sound() { return {}; }

// 92 bpm, measure "4", no subdivision, unless told otherwise.
struct Rhythm {
    // At 44100 Hz this gives 44100 * 60 / 92 = 28760 whole frames a beat, the number many
    // expectations below are built on.
    std::int32_t tempo = 92;
    std::int32_t measureIndex = 3;
    // A count of clicks per beat, so 1 means the beat alone; it is not an index that starts at 0.
    std::int32_t subdivisions = 1;
    SoundSpec beat, accent, click;

    Rhythm Tempo(std::int32_t v) const { auto r = *this; r.tempo = v; return r; }
    Rhythm Measure(std::int32_t v) const { auto r = *this; r.measureIndex = v; return r; }
    Rhythm Subdivisions(std::int32_t v) const { auto r = *this; r.subdivisions = v; return r; }
    Rhythm Beat(SoundSpec v) const { auto r = *this; r.beat = v; return r; }
    Rhythm Accent(SoundSpec v) const { auto r = *this; r.accent = v; return r; }
    Rhythm Click(SoundSpec v) const { auto r = *this; r.click = v; return r; }
    // All three sounds get the same spec but keep their own tags, so they can still be told apart
    // in the stream.
    Rhythm AllSounds(SoundSpec v) const { return Beat(v).Accent(v).Click(v); }
};

// The engine's record as the engine would leave it: sounds set, counts computed, counters 0.
RhythmState EngineRecord(const Rhythm& r) {
    RhythmState state;
    // The sound's place in the record decides its tag, so a track that mixes up two slots shows
    // the wrong letter in Onsets.
    state.beatSound = MakeSource<IndexSource>(kBeatTag, r.beat.lengthFrames, r.beat.rate,
                                              r.beat.channels, r.beat.status);
    state.accentSound = MakeSource<IndexSource>(kAccentTag, r.accent.lengthFrames, r.accent.rate,
                                                r.accent.channels, r.accent.status);
    state.clickSound = MakeSource<IndexSource>(kClickTag, r.click.lengthFrames, r.click.rate,
                                               r.click.channels, r.click.status);
    state.tempo = r.tempo;
    state.measureIndex = r.measureIndex;
    state.subdivisions = r.subdivisions;
    // Comes last because the frame counts are derived from the fields set above: the beat sound's
    // rate, the tempo and the subdivisions.
    state.UpdateFrameCounts();
    return state;
}

// Reads frames in calls of chunk frames and checks that no call writes past its frames.
std::vector<Sample> Render(LSoundSource& track, std::int32_t frames, std::int32_t chunk) {
    // Neither silence (0) nor an encoded sample, which is positive, so an overwritten guard cannot
    // go unnoticed.
    constexpr Sample kGuard = -77;
    const std::int32_t channels = track.Channels();
    std::vector<Sample> stream;
    // One frame more than a call may fill, so that even a full chunk has a guard frame behind it.
    std::vector<Sample> buffer(static_cast<std::size_t>((chunk + 1) * channels));
    for (std::int32_t done = 0; done < frames; done += chunk) {
        // The last call is shortened, so the stream holds exactly the frames asked for whatever
        // the chunk size.
        const std::int32_t n = std::min(chunk, frames - done);
        // Filled anew before each call; otherwise samples left by an earlier, longer call would
        // look like an overrun of a shorter one.
        std::fill(buffer.begin(), buffer.end(), kGuard);
        track.Read(buffer.data(), n);
        for (std::size_t i = static_cast<std::size_t>(n * channels); i < buffer.size(); ++i) {
            if (buffer[i] != kGuard) {
                ADD_FAILURE() << "Read of " << n << " frames wrote past them at frame " << done;
                return stream;
            }
        }
        stream.insert(stream.end(), buffer.begin(), buffer.begin() + n * channels);
    }
    return stream;
}

// One sound as heard in the stream: the track frame it starts at, its letter and the number of its
// frames that were found.
struct Onset {
    std::int32_t frame;
    char sound;  // 'A', 'B' or 'C'
    std::int32_t lengthFrames;
    bool operator==(const Onset&) const = default;
};

// Lets a failed comparison print the onsets in readable form instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Onset& o) {
    return os << "{" << o.frame << " " << o.sound << " " << o.lengthFrames << "}";
}

char Letter(std::int32_t tag) { return tag == kAccentTag ? 'A' : tag == kBeatTag ? 'B' : 'C'; }

// Splits a rendered track into the sounds it plays. Fails the test at the first sample that
// is neither silence nor the next frame of the playing sound in the channel it belongs to
// (track channel c carries the sound's channel c mod n).
std::vector<Onset> Onsets(const std::vector<Sample>& stream, std::int32_t channels,
                          const Rhythm& r) {
    const auto soundChannels = [&](std::int32_t tag) -> std::int32_t {
        return tag == kAccentTag ? r.accent.channels : tag == kBeatTag ? r.beat.channels
                                                                       : r.click.channels;
    };
    std::vector<Onset> onsets;
    const auto frames = static_cast<std::int32_t>(stream.size()) / channels;
    for (std::int32_t f = 0; f < frames; ++f) {
        const Sample* frame = &stream[static_cast<std::size_t>(f * channels)];
        // An encoded sample is at least 1 for the tags used here, so 0 in the first channel means
        // silence, and then the other channels must be silent too.
        if (frame[0] == 0) {
            for (std::int32_t c = 1; c < channels; ++c) {
                if (frame[c] != 0) {
                    ADD_FAILURE() << "sound in channel " << c << " only, at frame " << f;
                    return onsets;
                }
            }
            continue;
        }
        // The first channel tells what the frame should be. For example 2000151 is tag 2, frame
        // 15, channel 0: 2 * 1,000,000 + 15 * 10 + 0 + 1.
        const std::int32_t tag = SampleTag(frame[0]);
        const std::int32_t soundFrame = SampleFrame(frame[0]);
        // Frame 0 opens a new onset even if the same sound was playing. A later frame must
        // continue the latest onset: frame 15 of a sound that began at 28760 belongs at 28775 and
        // nowhere else.
        if (soundFrame == 0) {
            onsets.push_back({f, Letter(tag), 0});
        } else if (onsets.empty() || Letter(tag) != onsets.back().sound ||
                   onsets.back().frame + soundFrame != f) {
            ADD_FAILURE() << "frame " << soundFrame << " of sound " << Letter(tag)
                          << " out of place at track frame " << f;
            return onsets;
        }
        // Counts the frames really heard, so a silent gap inside a sound passes the position check
        // but leaves the length too short for the comparison with Grid.
        ++onsets.back().lengthFrames;
        for (std::int32_t c = 0; c < channels; ++c) {
            // With a stereo sound in a track of three channels this expects the sound's channels
            // 0, 1, 0.
            const Sample want = EncodeSample(tag, soundFrame, c % soundChannels(tag));
            if (frame[c] != want) {
                ADD_FAILURE() << "track frame " << f << " channel " << c << " holds sound channel "
                              << SampleChannel(frame[c]) << " of frame " << SampleFrame(frame[c]);
                return onsets;
            }
        }
    }
    return onsets;
}

// Onsets at every clickFrames, one for each letter of sounds, each playing lengthFrames.
std::vector<Onset> Grid(std::int32_t clickFrames, const std::string& sounds,
                        std::int32_t lengthFrames) {
    // Grid(9586, "ACC", 2000) gives {0 A 2000}, {9586 C 2000} and {19172 C 2000}.
    std::vector<Onset> grid;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        grid.push_back({static_cast<std::int32_t>(i) * clickFrames, sounds[i], lengthFrames});
    }
    return grid;
}

// With three usable sounds the beat sound gives the rate and the sound with the most channels
// gives the channel count. As soon as one is unusable the track falls back to 44100 Hz mono,
// whatever the beat sound has, and reports the failure of the click before that of the accent, and
// that of the accent before that of the beat.
TEST(ClickTrackSourceTest, FormatAndStatusComeFromTheSounds) {
    struct Case {
        const char* name;
        SoundSpec beat, accent, click;
        std::int32_t rate;
        std::int32_t channels;
        SourceStatus status;
    } cases[] = {
        {"plain", {}, {}, {}, 44100, 1, kSourceUsable},
        {"beat sets the rate", Sound().Rate(48000), {}, Sound().Rate(22050), 48000, 1,
         kSourceUsable},
        {"most channels", {}, Sound().Channels(2), {}, 44100, 2, kSourceUsable},
        {"click has most", Sound().Channels(2), {}, Sound().Channels(3), 44100, 3, kSourceUsable},
        {"failed beat", Sound().Rate(48000).Channels(2).Status(kSourceCannotOpen), {}, {},
         44100, 1, kSourceCannotOpen},
        {"accent outranks beat", Sound().Status(kSourceCannotOpen), Sound().Status(kSourceUnsupported),
         {}, 44100, 1, kSourceUnsupported},
        {"click outranks both", Sound().Status(kSourceCannotOpen), Sound().Status(kSourceUnsupported),
         Sound().Status(kSourceMalformed), 44100, 1, kSourceMalformed},
        {"placeholder click", Sound().Channels(2), {}, Sound().Status(kSourceEmpty), 44100, 1,
         kSourceEmpty},
    };
    for (const auto& c : cases) {
        LClickTrackSource track(EngineRecord(Rhythm().Beat(c.beat).Accent(c.accent).Click(c.click)));
        EXPECT_EQ(track.SampleRate(), c.rate) << c.name;
        EXPECT_EQ(track.Channels(), c.channels) << c.name;
        EXPECT_EQ(track.Status(), c.status) << c.name;
        EXPECT_EQ(track.Peak(), kClickTrackPeak) << c.name;
    }
}

// A track can be built from a record on which no sound was set and no frame count computed; it
// must say so through its status.
TEST(ClickTrackSourceTest, FreshRecordGivesAnUnusableTrack) {
    LClickTrackSource track{RhythmState{}};
    EXPECT_EQ(track.Status(), kSourceEmpty);
}

TEST(ClickTrackSourceTest, UnusableTrackReadsSilenceWithinItsOwnChannels) {
    // The stereo beat must not be read into this mono track's buffer.
    const Rhythm r = Rhythm().Beat(Sound().Channels(2)).Click(Sound().Status(kSourceCannotOpen));
    LClickTrackSource track(EngineRecord(r));
    // Fatal, because the count below takes one sample per frame: 3000 frames are 3000 samples only
    // in mono.
    ASSERT_EQ(track.Channels(), 1);
    const std::vector<Sample> stream = Render(track, 3000, 1000);
    EXPECT_EQ(std::count(stream.begin(), stream.end(), 0), 3000);
}

// The intervals are whole frames, rounded down: 28760 / 3 gives 9586, and 44100 * 60 / 280 gives
// 9450. A letter stands for each interval, and the last "A" shows that the next measure opens with
// its accent.
TEST(ClickTrackSourceTest, SoundsStartOnTheClickGrid) {
    struct Case {
        const char* name;
        Rhythm rhythm;
        std::int32_t clickFrames;
        std::string sounds;
    } cases[] = {
        // 44100 Hz, 92 bpm: beats at 28760, 57520, 86280, the next accent at 115040.
        {"measure 4", Rhythm(), 28760, "ABBBA"},
        {"measure None", Rhythm().Measure(0), 28760, "BBBBB"},
        // The click grid wins over the beat cycle: the second beat falls at 28758, not 28760.
        {"4 with subdivision 3", Rhythm().Subdivisions(3), 9586, "ACCBCCBCCBCCA"},
        {"5(2+3) at 280 bpm", Rhythm().Tempo(280).Measure(6), 9450, "ABABBA"},
    };
    for (const auto& c : cases) {
        LClickTrackSource track(EngineRecord(c.rhythm));
        // Renders to the end of the last interval, so that the last sound is also heard in full.
        const auto frames = static_cast<std::int32_t>(c.sounds.size()) * c.clickFrames;
        const std::vector<Sample> stream = Render(track, frames, kMaxReadFrames);
        EXPECT_EQ(Onsets(stream, track.Channels(), c.rhythm), Grid(c.clickFrames, c.sounds, 2000))
            << c.name;
    }
}

// At 280 bpm with 8 subdivisions a click takes 9450 / 8 = 1181 frames, and half of that, rounded
// down, is 590. The lengths 591, 590 and 589 lie on both sides of that limit.
TEST(ClickTrackSourceTest, LongSoundsAreCutToHalfTheClickInterval) {
    struct Case {
        std::int32_t tempo, subdivisions, soundFrames;
        std::int32_t clickFrames, playedFrames;
    } cases[] = {
        {60, 1, 13230, 44100, 13230},  // 300 ms plays whole
        {280, 8, 13230, 1181, 590},
        {280, 8, 591, 1181, 590},
        {280, 8, 590, 1181, 590},
        {280, 8, 589, 1181, 589},
    };
    for (const auto& c : cases) {
        const Rhythm r = Rhythm().Tempo(c.tempo).Subdivisions(c.subdivisions).AllSounds(
            Sound().Length(c.soundFrames));
        LClickTrackSource track(EngineRecord(r));
        const std::vector<Sample> stream = Render(track, 3 * c.clickFrames, kMaxReadFrames);
        // Without subdivision the second and third intervals are beats; with 8 they are still
        // clicks within the first beat.
        const std::string sounds = c.subdivisions == 1 ? "ABB" : "ACC";
        EXPECT_EQ(Onsets(stream, 1, r), Grid(c.clickFrames, sounds, c.playedFrames))
            << c.soundFrames << " frames at " << c.tempo << " bpm / " << c.subdivisions;
    }
}

TEST(ClickTrackSourceTest, CallSizeDoesNotChangeTheStream) {
    // Mixed channel counts and a cut accent, so that every branch of a read can be split.
    const Rhythm r = Rhythm()
                         .Tempo(280)
                         .Measure(5)
                         .Subdivisions(3)
                         .Beat(Sound().Length(500))
                         .Accent(Sound().Length(5000).Channels(2))
                         .Click(Sound().Length(700).Channels(2));
    // Two measures of five beats and 123 frames of a third, so the stream ends in the middle of an
    // accent.
    constexpr std::int32_t kFrames = 2 * 5 * 9450 + 123;
    LClickTrackSource reference(EngineRecord(r));
    const std::vector<Sample> want = Render(reference, kFrames, kMaxReadFrames);
    // Makes sure the reference itself is sound before others are compared with it: 2 measures * 5
    // beats * 3 clicks, and the accent that opens the third measure.
    ASSERT_EQ(Onsets(want, 2, r).size(), 2u * 5 * 3 + 1);
    // A click takes 3150 frames and the accent is cut at 1575, so these sizes end calls exactly on
    // both edges; 499 ends one frame short of the beat sound's 500, and 1 splits everything.
    for (std::int32_t chunk : {1, 2, 499, 1575, 3150, 8191}) {
        LClickTrackSource track(EngineRecord(r));
        EXPECT_EQ(Render(track, kFrames, chunk), want) << chunk << " frames a call";
    }
}

TEST(ClickTrackSourceTest, PositionRunsThroughTheBeatCycleAndNeverReachesTheLength) {
    // With subdivision 3 the click grid (3 x 9586) drifts from the 28760-frame beat cycle.
    const Rhythm r = Rhythm().Subdivisions(3);
    for (std::int32_t chunk : {1, 9586, 8192}) {
        LClickTrackSource track(EngineRecord(r));
        EXPECT_EQ(track.GetLength(), 28760);
        EXPECT_EQ(track.GetPosition(), 0);
        std::vector<Sample> buffer(static_cast<std::size_t>(chunk));
        std::int64_t total = 0;
        // Runs a little past three beat cycles, so the wrap to 0 is crossed several times at each
        // call size.
        while (total < 3 * 28760 + 5) {
            track.Read(buffer.data(), chunk);
            total += chunk;
            ASSERT_LT(track.GetPosition(), track.GetLength()) << chunk << " after " << total;
            // The position follows the frames read, not the click grid: after three clicks, 28758
            // frames, it is 28758, and it returns to 0 two frames later.
            ASSERT_EQ(track.GetPosition(), total % 28760) << chunk << " after " << total;
        }
    }
}

TEST(ClickTrackSourceTest, MixedRatesPlayFrameForFrameAtTheBeatRate) {
    // 48000 Hz, 92 bpm, subdivision 2: 31304 frames a beat, 15652 a click; the 44100 Hz
    // accent and click play their 2000 frames unchanged, so they sound shorter and higher.
    const Rhythm r = Rhythm().Subdivisions(2).Beat(Sound().Rate(48000));
    LClickTrackSource track(EngineRecord(r));
    ASSERT_EQ(track.SampleRate(), 48000);
    const std::vector<Sample> stream = Render(track, 9 * 15652, kMaxReadFrames);
    // Onsets accepts consecutive sound frames only, so a resampled accent or click would fail
    // here. Their 2000 frames last about 41.7 ms at 48000 Hz instead of 45.4 ms at 44100 Hz.
    EXPECT_EQ(Onsets(stream, 1, r), Grid(15652, "ACBCBCBCA", 2000));
}

TEST(ClickTrackSourceTest, FewerChannelsRepeatAcrossTheTrack) {
    struct Case {
        // The track takes the largest of the three counts. In the fourth case the beat's three
        // channels fill four as 0, 1, 2, 0.
        std::uint8_t beat, accent, click;
    } cases[] = {{1, 2, 1}, {2, 1, 2}, {1, 2, 3}, {3, 1, 4}, {2, 2, 2}};
    for (const auto& c : cases) {
        const Rhythm r = Rhythm()
                             .Subdivisions(2)
                             .Beat(Sound().Channels(c.beat))
                             .Accent(Sound().Channels(c.accent))
                             .Click(Sound().Channels(c.click));
        LClickTrackSource track(EngineRecord(r));
        // Odd call sizes so that spreading happens on partial sound reads as well.
        const std::vector<Sample> stream = Render(track, 5 * 14380, 777);
        EXPECT_EQ(Onsets(stream, track.Channels(), r), Grid(14380, "ACBCB", 2000))
            << int{c.beat} << "/" << int{c.accent} << "/" << int{c.click};
    }
}

TEST(ClickTrackSourceTest, IntervalsWithNothingToPlayAreSilentAndKeepTheGrid) {
    // An empty beat sound: its intervals are silent, the accents stay in place.
    const Rhythm r = Rhythm().Beat(Sound().Length(0));
    LClickTrackSource track(EngineRecord(r));
    const std::vector<Sample> stream = Render(track, 5 * 28760, 1000);
    // The second accent stands at 4 * 28760 = 115040, so the three silent beats before it took
    // their full time.
    EXPECT_EQ(Onsets(stream, 1, r), (std::vector<Onset>{{0, 'A', 2000}, {115040, 'A', 2000}}));
}

// Intervals without a playable frame must still use up the frames asked for. Half of a one-frame
// interval is 0 frames, and an interval of 0 or less would never advance a loop that steps by it.
TEST(ClickTrackSourceTest, DegenerateClickIntervalsRenderSilenceWithoutStalling) {
    struct Case {
        const char* name;
        std::int32_t samplesPerBeat, samplesPerClick;
    } cases[] = {{"one-frame intervals", 2, 1}, {"no interval", 100, 0}, {"nothing", 0, 0},
                 {"negative", -5, -5}};
    for (const auto& c : cases) {
        RhythmState state = EngineRecord(Rhythm());
        // Overwrites the computed counts while the sounds stay usable, so the silence can come
        // only from the intervals.
        state.samplesPerBeat = c.samplesPerBeat;
        state.samplesPerClick = c.samplesPerClick;
        LClickTrackSource track(state);
        const std::vector<Sample> stream = Render(track, 20000, kMaxReadFrames);
        EXPECT_EQ(std::count(stream.begin(), stream.end(), 0), 20000) << c.name;
        // With a beat of 0 or fewer frames there is no cycle to wrap in, so the test asks just
        // that the position does not turn negative.
        EXPECT_GE(track.GetPosition(), 0) << c.name;
    }
}

TEST(ClickTrackSourceTest, TrackStartsOnTheAccentOfAMeasure) {
    RhythmState state = EngineRecord(Rhythm());
    LClickTrackSource track(state);
    EXPECT_EQ(track.GetPosition(), 0);
    // Two beats are enough to tell the accent from the beat that follows it.
    const std::vector<Sample> stream = Render(track, 2 * 28760, kMaxReadFrames);
    EXPECT_EQ(Onsets(stream, 1, Rhythm()), Grid(28760, "AB", 2000));
}

}  // namespace
}  // namespace tactivo
