/*
 * Checks the record that holds a rhythm's three sounds, its tempo and subdivision, and the frame
 * counts worked out from them. The counts do not follow the fields by themselves:
 * UpdateFrameCounts has to be called after the beat sound, tempo and subdivisions are set. Copies
 * share the sounds, so a copy can outlive the record it was made from.
 */
#include "engine/rhythm_state.h"

#include <gtest/gtest.h>

#include "engine/index_source.h"

namespace tactivo {
namespace {

using test::IndexSource;

// A record with sounds of distinct lengths.
RhythmState RecordWith(std::int32_t measureIndex, std::int32_t subdivisions) {
    // The first number given to a source identifies it in the samples it yields, the second is its
    // length in frames. Here 1 is the accent, 2 the beat and 3 the click.
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<IndexSource>(2, 200);
    rhythm.accentSound = MakeSource<IndexSource>(1, 100);
    rhythm.clickSound = MakeSource<IndexSource>(3, 300);
    rhythm.tempo = 92;
    rhythm.measureIndex = measureIndex;
    rhythm.subdivisions = subdivisions;
    // Comes last because it computes from the beat sound's rate, the tempo and the subdivisions
    // set above.
    rhythm.UpdateFrameCounts();
    return rhythm;
}

// The click count is taken from the beat count after its fraction is dropped: 48000 * 60 / 92
// gives 31304, and half of that is 15652. At 280 bpm with 8 clicks, 9450 / 8 is cut to 1181.
TEST(RhythmStateTest, FrameCountsFollowTheBeatSoundRate) {
    struct Case {
        std::int32_t beatRate, tempo, subdivisions, samplesPerBeat, samplesPerClick;
    } cases[] = {
        {44100, 92, 1, 28760, 28760},  // 28760.87: the fraction is dropped
        {44100, 92, 3, 28760, 9586},   // audible beat 3 * 9586 = 28758
        {44100, 280, 1, 9450, 9450},
        {44100, 280, 8, 9450, 1181},
        {44100, 10, 1, 264600, 264600},
        {48000, 92, 2, 31304, 15652},
        {44100, 0, 1, 264600, 264600},  // a fresh record's tempo counts as the slowest
    };
    for (const auto& c : cases) {
        RhythmState rhythm;
        rhythm.beatSound = MakeSource<IndexSource>(2, 10, c.beatRate);
        // The accent's rate must not matter.
        rhythm.accentSound = MakeSource<IndexSource>(1, 10, 8000);
        rhythm.tempo = c.tempo;
        rhythm.subdivisions = c.subdivisions;
        rhythm.UpdateFrameCounts();
        EXPECT_EQ(rhythm.samplesPerBeat, c.samplesPerBeat) << c.beatRate << " Hz, " << c.tempo;
        EXPECT_EQ(rhythm.samplesPerClick, c.samplesPerClick) << c.beatRate << " Hz, " << c.tempo
                                                             << " bpm / " << c.subdivisions;
    }
}

// The sounds of a fresh record are never null, so callers may ask for their status without a
// check. Each slot has its own source: beat and accent must not be one shared object.
TEST(RhythmStateTest, FreshRecordHoldsEmptyPlaceholders) {
    RhythmState rhythm;
    for (SoundSlot slot : {SoundSlot::kBeat, SoundSlot::kAccent, SoundSlot::kClick}) {
        EXPECT_EQ(rhythm.Sound(slot)->Status(), kSourceEmpty);
    }
    EXPECT_NE(rhythm.beatSound.get(), rhythm.accentSound.get());
    EXPECT_EQ(rhythm.tempo, 0);
    EXPECT_EQ(rhythm.subdivisions, 1);
}

TEST(RhythmStateTest, CopySharesTheSoundsAndKeepsThemAlive) {
    auto copy = std::make_unique<RhythmState>();
    // Kept for comparing addresses and not for reading through; it does not keep the sound alive.
    LSoundSource* accent = nullptr;
    {
        // Lives in an inner block so that its own references to the sounds are dropped before the
        // copy is read.
        RhythmState engine = RecordWith(3, 1);
        accent = engine.accentSound.get();
        *copy = engine;
        EXPECT_EQ(copy->accentSound.get(), accent);
        EXPECT_EQ(copy->beatSound.get(), engine.beatSound.get());
    }
    // The engine's record is gone; the copy still plays its sound.
    Sample first = 0;
    copy->accentSound->Seek(0);
    copy->accentSound->Read(&first, 1);
    // The first sample carries the accent's number, 1, so the copy is reading the right sound and
    // not merely some sound.
    EXPECT_EQ(first, test::EncodeSample(1, 0, 0));
    EXPECT_EQ(copy->accentSound.get(), accent);
}

}  // namespace
}  // namespace tactivo
