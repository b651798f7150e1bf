#include "engine/click_track_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/gain_source.h"
#include "engine/practice_schedule.h"
#include "engine/rhythm_tables.h"
#include "engine/steady_schedule.h"
#include "engine/tempo_map.h"
#include "engine/rhythm_timing.h"

namespace tactivo {

namespace {

constexpr std::int32_t kFallbackSampleRate = 44100;
constexpr std::int32_t kPulsesPerQuarter = 24;
// A beat is this many units, and a clock pulse falls every beatUnit units: 24 a quarter note.
constexpr std::int64_t kPulseUnitsPerBeat = kPulsesPerQuarter * kQuarterBeatUnit;

// The marks ring holds everything the player queues ahead at the densest track: the fastest
// tempo with the most clicks a beat, the most second-voice clicks on a bar of one beat, and
// the clock.
static_assert(TrackMarkRing::kCapacity >= kMaxTempo / 60.0 * (kMaxBarSubdivisions + kMaxPolyClicks + kPulsesPerQuarter) *
                                              TrackMarkRing::kMostQueuedSeconds);
constexpr std::int64_t kNoMark = std::numeric_limits<std::int64_t>::max();

// The last non-zero status in the order beat, accent, click, second voice.
SourceStatus SoundsStatus(const RhythmState& rhythm, const std::optional<SourceRef>& polySound) {
    SourceStatus status = rhythm.beatSound->Status();
    if (rhythm.accentSound->Status() != kSourceUsable) status = rhythm.accentSound->Status();
    if (rhythm.clickSound->Status() != kSourceUsable) status = rhythm.clickSound->Status();
    if (polySound && (*polySound)->Status() != kSourceUsable) status = (*polySound)->Status();
    return status;
}

// A rate of 0 or less is replaced, with status 3, by the base constructor.
std::int32_t TrackSampleRate(const RhythmState& rhythm, const std::optional<SourceRef>& polySound) {
    // Runs while the base class is being constructed, before rhythm_ exists, so it works on the
    // arguments. With an unusable sound, a placeholder rate is enough: the constructor body sets
    // the failing status and StartBar then refuses to play.
    if (SoundsStatus(rhythm, polySound) != kSourceUsable) return kFallbackSampleRate;
    return rhythm.beatSound->SampleRate();
}

std::uint8_t TrackChannels(const RhythmState& rhythm, const std::optional<SourceRef>& polySound) {
    if (SoundsStatus(rhythm, polySound) != kSourceUsable) return 1;
    // The widest sound sets the track's channel count; ReadSound spreads narrower ones to match.
    return std::max({std::uint8_t{1}, rhythm.beatSound->Channels(), rhythm.accentSound->Channels(),
                     rhythm.clickSound->Channels(), polySound ? (*polySound)->Channels() : std::uint8_t{1}});
}

// Turns count frames of `from` channels at the start of buffer into frames of `to` channels,
// channel c taking channel c mod from. Works from the last frame to the first so that no
// source sample is overwritten before it has been copied.
void SpreadChannels(Sample* buffer, std::int32_t count, std::int32_t from, std::int32_t to) {
    // Works in place, so to must not be below from and the buffer must hold count * to samples.
    // Three mono frames going to stereo move 2 to slots 4 and 5, then 1 to slots 2 and 3, then 0
    // to slots 0 and 1.
    for (std::int32_t frame = count - 1; frame >= 0; --frame) {
        const Sample* source = buffer + frame * from;
        Sample* target = buffer + frame * to;
        if (from == 1) {
            const Sample value = source[0];
            std::fill_n(target, to, value);
            continue;
        }
        // Channels also go from last to first because source and target can overlap within a
        // frame. From 2 to 3 channels, frame 1 is read from slots 2 and 3 and written to 3, 4 and
        // 5; writing slot 3 first would destroy the second source channel.
        for (std::int32_t channel = to - 1; channel >= 0; --channel) {
            target[channel] = source[channel % from];
        }
    }
}

std::unique_ptr<BarSchedule> PlainSchedule(const RhythmState& rhythm) {
    const ScheduleRhythm plain{rhythm.beatSound->SampleRate(), rhythm.tempo, rhythm.measureIndex,
                               rhythm.subdivisions, rhythm.samplesPerClick};
    return std::make_unique<PracticeSchedule>(plain, PracticeOptions{});
}

std::int64_t PlayedFrames(LSoundSource& sound, std::int64_t interval) {
    return PlayableLength(sound.GetLength(), static_cast<std::int32_t>(std::min<std::int64_t>(interval, INT32_MAX)));
}

}  // namespace

LClickTrackSource::LClickTrackSource(const RhythmState& engineRhythm)
    : LClickTrackSource(engineRhythm, PlainSchedule(engineRhythm)) {}

LClickTrackSource::LClickTrackSource(const RhythmState& engineRhythm, std::unique_ptr<BarSchedule> schedule,
                                     std::optional<SourceRef> polySound, ScheduleMaker remake)
    : LSoundSource(TrackSampleRate(engineRhythm, polySound), TrackChannels(engineRhythm, polySound),
                   kClickTrackPeak),
      rhythm_(engineRhythm),
      schedule_(std::move(schedule)),
      polySound_(std::move(polySound)),
      remake_(std::move(remake)) {
    const SourceStatus soundsStatus = SoundsStatus(rhythm_, polySound_);
    if (soundsStatus != kSourceUsable) SetStatus(soundsStatus);
    if (polySound_) scratch_.resize(static_cast<std::size_t>(kMaxReadFrames) * Channels());
    samplesPerBeat_ = rhythm_.samplesPerBeat;
}

void LClickTrackSource::Read(Sample* out, std::int32_t frames) {
    const std::int32_t channels = Channels();
    while (frames > 0) {
        if (positionInBar_ >= barFrames_ && !StartBar()) {
            // No grid to play, or a schedule that has ended: silence, and never a stall.
            std::fill_n(out, frames * channels, Sample{0});
            return;
        }
        const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(frames, barFrames_ - positionInBar_));
        if (marks_) PushMarks(positionInBar_ + n);
        RenderMain(out, n);
        if (PolyPlays()) MixPoly(out, n);
        if (bar_.gain != 1.0f) {
            for (Sample* s = out; s != out + n * channels; ++s) *s = static_cast<Sample>(static_cast<float>(*s) * bar_.gain);
        }
        positionInBar_ += n;
        trackFrame_ += n;
        AdvanceBeatCycle(n);
        out += n * channels;
        frames -= n;
    }
}

std::optional<std::int64_t> LClickTrackSource::Relocate(const TransportPoint& point) {
    if (!IsUsable()) return std::nullopt;
    std::int64_t layoutFrame = 0;
    if (point.beat) {
        // The master's bar is the first of steady bars at its tempo and meter.
        const TransportBeat& at = *point.beat;
        const auto beats = static_cast<std::int32_t>(std::clamp(std::lround(at.beatsPerBar), 1L, long{kMaxBarBeats}));
        // Its bpm counts beats of its beat type; a master that gives none counts quarter notes.
        const auto beatUnit = static_cast<std::int32_t>(
            at.beatType >= 1 ? std::min(std::lround(at.beatType), long{kMaxMapDenominator}) : kQuarterBeatUnit);
        schedule_ = std::make_unique<SteadySchedule>(SampleRate(), at.bpm, beats, beatUnit, rhythm_.subdivisions,
                                                     std::int64_t{at.bar} - 1);
        const double ticks = at.ticksPerBeat > 0 ? std::clamp(at.tick / at.ticksPerBeat, 0.0, 1.0) : 0.0;
        const double beatsIn = std::clamp(at.beat, 1, beats) - 1 + ticks;
        layoutFrame = std::llround(beatsIn * SampleRate() * 60.0 / at.bpm);
    } else {
        if (!remake_) return std::nullopt;
        schedule_ = remake_();
        layoutFrame = std::max<std::int64_t>(point.frame, 0);
    }
    // Bars cost nothing until rendered: walk them to the one that holds the frame. Each bar of
    // the walk starts its clock pulses afresh on its first beat.
    ended_ = false;
    barFrames_ = 0;
    positionInBar_ = 0;
    barUnits_ = 0;
    pulseUnits_ = 0;
    pulseStep_ = kQuarterBeatUnit;
    std::int64_t barStart = 0;
    for (;;) {
        if (!StartBar()) {
            // The bars end before it: silence, not the last bar walked.
            barFrames_ = 0;
            positionInBar_ = 0;
            trackFrame_ = 0;
            return layoutFrame;
        }
        if (barStart + barFrames_ > layoutFrame) break;
        barStart += barFrames_;
    }
    positionInBar_ = layoutFrame - barStart;
    // Into an interval, the click has been heard (or skipped): silence up to the next.
    StartClick(0, positionInBar_);
    if (main_.start < positionInBar_) main_.soundLength = 0;
    if (PolyPlays()) {
        StartPolyClick(0, positionInBar_);
        if (poly_.start < positionInBar_) poly_.soundLength = 0;
    }
    positionInBeat_ = 0;
    // Track marks count from the track's first frame: a relocated track starts them at 0 again
    // (the output resets its ring as it hands the old buffers back).
    trackFrame_ = 0;
    if (marks_) {
        PassMarks(positionInBar_);
        barStartFrame_ = -positionInBar_;
    }
    return layoutFrame;
}

bool LClickTrackSource::StartBar() {
    if (ended_ || !IsUsable() || !schedule_ || !schedule_->NextBar(bar_) || bar_.Frames() <= 0) {
        ended_ = true;
        return false;
    }
    barFrames_ = bar_.Frames();
    positionInBar_ = 0;
    const std::int32_t beatCycle = SamplesPerBeat(SampleRate(), static_cast<std::int32_t>(bar_.tempo));
    if (beatCycle != samplesPerBeat_) {
        samplesPerBeat_ = beatCycle;
        positionInBeat_ = 0;
    }
    StartClick(0, 0);
    if (PolyPlays()) StartPolyClick(0, 0);
    if (marks_) StartBarMarks();
    return true;
}

LSoundSource* LClickTrackSource::ClickSound(std::int32_t k) {
    if (bar_.muted) return nullptr;
    // With 4 subdivisions, click 9 belongs to beat 2 and has remainder 1, so it is a subdivision
    // click. Remainder 0 is the beat itself. The silent mark is tested first and so covers both.
    const std::int32_t beat = k / bar_.subdivisions;
    const BeatMark mark = bar_.marks[static_cast<std::size_t>(beat)];
    if (mark == BeatMark::kSilent) return nullptr;
    if (k % bar_.subdivisions != 0) return bar_.countIn ? nullptr : rhythm_.clickSound.get();
    return mark == BeatMark::kAccent ? rhythm_.accentSound.get() : rhythm_.beatSound.get();
}

void LClickTrackSource::StartClick(std::int32_t k, std::int64_t position) {
    // Intervals of 0 frames (the exact grid at very low rates) play nothing and are passed over.
    const std::int32_t last = bar_.Clicks() - 1;
    while (k < last && bar_.clickStart[static_cast<std::size_t>(k + 1)] <= position) ++k;
    main_.index = k;
    main_.start = bar_.clickStart[static_cast<std::size_t>(k)];
    main_.end = bar_.clickStart[static_cast<std::size_t>(k + 1)];
    main_.sound = ClickSound(k);
    main_.soundLength = 0;
    if (main_.sound) {
        // The sounds are shared by many clicks, so each click rewinds its own before reading.
        main_.sound->Seek(0);
        main_.soundLength = PlayedFrames(*main_.sound, main_.end - main_.start);
    }
}

bool LClickTrackSource::PolyPlays() const {
    return polySound_ && bar_.polyClicks > 0 && !bar_.countIn && !bar_.muted;
}

void LClickTrackSource::StartPolyClick(std::int32_t j, std::int64_t position) {
    const std::int64_t n = bar_.polyClicks;
    // Multiplies before dividing, so rounding does not build up: 3 clicks over 100 frames start at
    // 0, 33 and 66, and the last interval ends at 100. With more clicks than frames some intervals
    // are empty, and the loop below skips them.
    auto at = [&](std::int64_t i) { return i >= n ? barFrames_ : i * barFrames_ / n; };
    while (j + 1 < n && at(j + 1) <= position) ++j;
    poly_.index = j;
    poly_.start = at(j);
    poly_.end = at(j + 1);
    poly_.sound = polySound_->get();
    poly_.sound->Seek(0);
    poly_.soundLength = PlayedFrames(*poly_.sound, poly_.end - poly_.start);
}

template <class NextClick, class Sound, class Gap>
void LClickTrackSource::WalkVoice(Voice& voice, std::int32_t frames, NextClick nextClick, Sound sound, Gap gap) {
    // A local copy, so that the second voice walks the same frames as the first. Each step ends at
    // the end of the sound, the interval or the request. For an interval of 1000 frames with 300
    // of sound, a read of 512 from its start gives 300 frames of sound and 212 of gap.
    std::int64_t position = positionInBar_;
    while (frames > 0) {
        // Read never asks beyond the bar's end, where the last interval also ends, so index + 1 is
        // still a click of this bar.
        if (position >= voice.end) nextClick(voice.index + 1, position);
        // Counted from our own interval position, which the sound's position follows from its
        // Seek(0); a sound that misreports its position can then neither stall nor overrun.
        const std::int64_t into = position - voice.start;
        // A silent click has soundLength 0 and so is never sounding, which keeps its null sound
        // from being dereferenced below.
        const bool sounding = into < voice.soundLength;
        const std::int64_t left = sounding ? voice.soundLength - into : voice.end - position;
        // The kMaxReadFrames limit also keeps the second voice within scratch_.
        const auto done = static_cast<std::int32_t>(std::min<std::int64_t>({frames, left, kMaxReadFrames}));
        if (sounding) {
            sound(*voice.sound, done);
        } else {
            gap(done);
        }
        frames -= done;
        position += done;
    }
}

void LClickTrackSource::RenderMain(Sample* out, std::int32_t frames) {
    const std::int32_t channels = Channels();
    WalkVoice(
        main_, frames, [this](std::int32_t k, std::int64_t at) { StartClick(k, at); },
        [&](LSoundSource& sound, std::int32_t count) {
            ReadSound(sound, out, count);
            out += count * channels;
        },
        [&](std::int32_t count) {
            std::fill_n(out, count * channels, Sample{0});
            out += count * channels;
        });
}

void LClickTrackSource::MixPoly(Sample* out, std::int32_t frames) {
    const std::int32_t channels = Channels();
    WalkVoice(
        poly_, frames, [this](std::int32_t j, std::int64_t at) { StartPolyClick(j, at); },
        [&](LSoundSource& sound, std::int32_t count) {
            // Read into scratch_ first, because out already holds the main voice. For the same
            // reason the gap callback only steps forward and writes nothing.
            ReadSound(sound, scratch_.data(), count);
            std::transform(scratch_.begin(), scratch_.begin() + count * channels, out, out,
                           [](Sample voice, Sample track) { return track + voice; });
            out += count * channels;
        },
        [&](std::int32_t count) { out += count * channels; });
}

void LClickTrackSource::ReadSound(LSoundSource& sound, Sample* out, std::int32_t count) {
    sound.Read(out, count);
    // The narrower frames lie packed at the front of out, which has room for the widened ones.
    if (sound.Channels() < Channels()) SpreadChannels(out, count, sound.Channels(), Channels());
}

void LClickTrackSource::AdvanceBeatCycle(std::int32_t frames) {
    // The beat cycle runs free of the click grid; keep the remainder so the position does
    // not depend on how the caller slices its reads.
    if (samplesPerBeat_ > 0) {
        // With 24000 samples per beat, 512 frames from position 23900 lead to 24412 % 24000 = 412.
        // The sum is taken in 64 bits so that it cannot overflow.
        positionInBeat_ = static_cast<std::int32_t>((std::int64_t{positionInBeat_} + frames) % samplesPerBeat_);
    } else {
        positionInBeat_ = 0;
    }
}

std::shared_ptr<const BeatMap> LClickTrackSource::PlayingBeatMap() const {
    if (!beatMap_ && beatMapMaker_) beatMap_ = beatMapMaker_();
    return beatMap_;
}

void LClickTrackSource::SetTrackMarks(TrackMarkRing* marks) {
    marks_ = marks;
    if (!marks_) return;
    accentLevel_ = SoundLevelOf(*rhythm_.accentSound);
    beatLevel_ = SoundLevelOf(*rhythm_.beatSound);
    clickLevel_ = SoundLevelOf(*rhythm_.clickSound);
    if (polySound_) polyLevel_ = SoundLevelOf(**polySound_);
}

void LClickTrackSource::StartBarMarks() {
    barStartFrame_ = trackFrame_;
    markClick_ = 0;
    markPoly_ = 0;
    // What is left of the last bar's pulse to this bar's first, carried over in this bar's
    // units (exact for meters of 1, 2, 4, ... 64).
    const std::int32_t step = std::max(bar_.beatUnit, 1);
    const std::int64_t carry = barUnits_ > 0 ? std::max<std::int64_t>(pulseUnits_ - barUnits_, 0) : 0;
    pulseUnits_ = (carry * step + pulseStep_ / 2) / pulseStep_;
    pulseStep_ = step;
    barUnits_ = bar_.beats * kPulseUnitsPerBeat;
}

std::int64_t LClickTrackSource::NextPulseFrame() const {
    if (pulseUnits_ >= barUnits_) return kNoMark;
    const std::int64_t beat = pulseUnits_ / kPulseUnitsPerBeat;
    const std::int64_t into = pulseUnits_ % kPulseUnitsPerBeat;
    const std::int64_t start = bar_.clickStart[static_cast<std::size_t>(beat * bar_.subdivisions)];
    const std::int64_t end = bar_.clickStart[static_cast<std::size_t>((beat + 1) * bar_.subdivisions)];
    return start + (into * (end - start) + kPulseUnitsPerBeat / 2) / kPulseUnitsPerBeat;
}

void LClickTrackSource::PassMarks(std::int64_t end) {
    TrackMarkRing* const marks = marks_;
    marks_ = nullptr;
    PushMarks(end);
    marks_ = marks;
}

void LClickTrackSource::PushMarks(std::int64_t end) {
    const std::int64_t polyClicks = PolyPlays() ? bar_.polyClicks : 0;
    for (;;) {
        const std::int64_t pulse = NextPulseFrame();
        const std::int64_t click =
            markClick_ < bar_.Clicks() ? bar_.clickStart[static_cast<std::size_t>(markClick_)] : kNoMark;
        const std::int64_t poly = markPoly_ < polyClicks ? markPoly_ * barFrames_ / polyClicks : kNoMark;
        const std::int64_t next = std::min({pulse, click, poly});
        if (next >= end) return;
        if (pulse == next) {
            PushMark(pulse, TrackMarkKind::kClockPulse, 0.0f);
            pulseUnits_ += pulseStep_;
        } else if (click == next) {
            PushClickMark(markClick_++);
        } else {
            PushPolyMark(markPoly_++);
        }
    }
}

void LClickTrackSource::PushClickMark(std::int32_t k) {
    // As StartClick plays it: an interval of no frames or a silent one has no click.
    const std::int64_t start = bar_.clickStart[static_cast<std::size_t>(k)];
    const std::int64_t interval = bar_.clickStart[static_cast<std::size_t>(k + 1)] - start;
    LSoundSource* sound = interval > 0 ? ClickSound(k) : nullptr;
    if (!sound || PlayedFrames(*sound, interval) <= 0) return;
    TrackMarkKind kind = TrackMarkKind::kClick;
    float level = clickLevel_;
    if (k % bar_.subdivisions == 0) {
        const bool accent = bar_.marks[static_cast<std::size_t>(k / bar_.subdivisions)] == BeatMark::kAccent;
        kind = accent ? TrackMarkKind::kAccent : TrackMarkKind::kBeat;
        level = accent ? accentLevel_ : beatLevel_;
    }
    PushMark(start, kind, level * bar_.gain);
}

void LClickTrackSource::PushPolyMark(std::int32_t j) {
    const std::int64_t n = bar_.polyClicks;
    const std::int64_t start = j * barFrames_ / n;
    const std::int64_t interval = (j + 1 >= n ? barFrames_ : (j + 1) * barFrames_ / n) - start;
    if (interval <= 0 || PlayedFrames(**polySound_, interval) <= 0) return;
    PushMark(start, TrackMarkKind::kSecondVoice, polyLevel_ * bar_.gain);
}

void LClickTrackSource::PushMark(std::int64_t barFrame, TrackMarkKind kind, float level) {
    if (marks_) marks_->Push(TrackMark{barStartFrame_ + barFrame, kind, level});
}

}  // namespace tactivo
