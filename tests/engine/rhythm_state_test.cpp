#include "engine/rhythm_state.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/index_source.h"

namespace tactivo {
namespace {

using test::IndexSource;

// A record with sounds of distinct lengths, so soundLength shows which slot was chosen.
RhythmState RecordWith(std::int32_t measureIndex, std::int32_t subdivisions) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<IndexSource>(2, 200);
    rhythm.accentSound = MakeSource<IndexSource>(1, 100);
    rhythm.clickSound = MakeSource<IndexSource>(3, 300);
    rhythm.tempo = 92;
    rhythm.measureIndex = measureIndex;
    rhythm.subdivisions = subdivisions;
    rhythm.UpdateFrameCounts();
    return rhythm;
}

// Walks the record click by click: A = accent, B = beat, C = click.
std::string Walk(RhythmState& rhythm, std::size_t clicks) {
    std::string sounds;
    for (std::size_t i = 0; i < clicks; ++i) {
        const SoundSlot slot = rhythm.ChooseNextClickSound();
        EXPECT_EQ(slot, rhythm.currentSound);
        const char letter = slot == SoundSlot::kAccent ? 'A' : slot == SoundSlot::kBeat ? 'B' : 'C';
        const std::int32_t wantLength = letter == 'A' ? 100 : letter == 'B' ? 200 : 300;
        EXPECT_EQ(rhythm.soundLength, wantLength) << "click " << i;
        sounds += letter;
    }
    return sounds;
}

TEST(RhythmStateTest, MeasureWalks) {
    struct Case {
        const char* name;
        std::int32_t measureIndex, subdivisions;
        std::string sounds;  // two measures and the first click of the third
    } cases[] = {
        {"None", 0, 1, "BBBBBBB"},
        {"None with subdivision 2", 0, 2, "BCBCBCB"},
        {"4 with subdivision 3", 3, 3, "ACCBCCBCCBCC" "ACCBCCBCCBCC" "A"},
        {"5(3+2)", 5, 1, "ABBAB" "ABBAB" "A"},
        {"5(2+3)", 6, 1, "ABABB" "ABABB" "A"},
        {"7(4+3)", 9, 1, "ABBBABB" "ABBBABB" "A"},
        {"7(3+4)", 10, 1, "ABBABBB" "ABBABBB" "A"},
        {"8", 11, 1, "ABBBBBBB" "ABBBBBBB" "A"},
        {"2 with subdivision 8", 1, 8, "ACCCCCCCBCCCCCCC" "ACCCCCCCBCCCCCCC" "A"},
    };
    for (const auto& c : cases) {
        RhythmState rhythm = RecordWith(c.measureIndex, c.subdivisions);
        EXPECT_EQ(Walk(rhythm, c.sounds.size()), c.sounds) << c.name;
    }
}

TEST(RhythmStateTest, CountersOutOfRangeFallBackToPlainBeats) {
    struct Case {
        const char* name;
        std::int32_t measureIndex, subdivisions, beatInMeasure, clickInBeat;
        std::string sounds;
    } cases[] = {
        {"no subdivisions at all", 3, 0, 0, 0, "ABBBA"},
        {"measure past the table", 12, 1, 0, 0, "BBBB"},
        {"negative measure", -1, 1, 0, 0, "BBBB"},
        {"beat past the pattern", 3, 1, 9, 0, "ABBBA"},
        {"click past the beat", 3, 2, 0, 5, "ACBCB"},
    };
    for (const auto& c : cases) {
        RhythmState rhythm = RecordWith(c.measureIndex, c.subdivisions);
        rhythm.beatInMeasure = c.beatInMeasure;
        rhythm.clickInBeat = c.clickInBeat;
        EXPECT_EQ(Walk(rhythm, c.sounds.size()), c.sounds) << c.name;
    }
}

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

TEST(RhythmStateTest, FreshRecordHoldsEmptyPlaceholdersAndStartsOnTheBeatSlot) {
    RhythmState rhythm;
    for (SoundSlot slot : {SoundSlot::kBeat, SoundSlot::kAccent, SoundSlot::kClick}) {
        EXPECT_EQ(rhythm.Sound(slot)->Status(), kSourceEmpty);
    }
    EXPECT_NE(rhythm.beatSound.get(), rhythm.accentSound.get());
    EXPECT_EQ(&rhythm.CurrentSound(), &rhythm.beatSound);
    EXPECT_EQ(rhythm.tempo, 0);
    EXPECT_EQ(rhythm.subdivisions, 1);
}

TEST(RhythmStateTest, CopySharesTheSoundsAndKeepsThemAlive) {
    auto copy = std::make_unique<RhythmState>();
    LSoundSource* accent = nullptr;
    {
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
    EXPECT_EQ(first, test::EncodeSample(1, 0, 0));
    EXPECT_EQ(copy->accentSound.get(), accent);
}

}  // namespace
}  // namespace tactivo
