#include "cli/beat_display.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/text_encoding.h"
#include "base/tick_count.h"
#include "engine/rhythm_tables.h"

namespace tactivo::cli {
namespace {

// Beats in one measure of the table; 0 for "None".
std::int32_t BeatsInMeasure(std::int32_t measureIndex) {
    std::int32_t beats = 0;
    for (BeatMark mark : MeasureTable[static_cast<std::size_t>(measureIndex)].pattern) {
        if (mark == kMarkEnd) break;
        ++beats;
    }
    return beats;
}

}  // namespace

BeatDisplay::BeatDisplay(const MetronomeEngine& engine, const EngineWindow& window, bool terminal)
    // A display registered during playback hears measure, subdivision and tempo before it hears
    // that playback started; those lines already show the beat, not "stopped".
    : engine_(engine), window_(window), terminal_(terminal), playing_(engine.IsPlaying()) {}

BeatDisplay::~BeatDisplay() {
    if (terminal_ && !shown_.empty()) std::printf("\n");
    std::fflush(stdout);
}

void BeatDisplay::OnMeasureChanged(std::int32_t, std::u16string_view) { Show(); }
void BeatDisplay::OnSubDivChanged(std::int32_t, std::u16string_view) { Show(); }
void BeatDisplay::OnTempoChanged(std::int32_t, std::u16string_view) { Show(); }

void BeatDisplay::OnPlaybackStarted() {
    playing_ = true;
    beats_ = 0;
    Show();
}

void BeatDisplay::OnPlaybackStopped() {
    playing_ = false;
    Show();
}

void BeatDisplay::OnTick() {
    if (!playing_) return;
    const std::uint64_t beats = BeatsElapsed();
    // The output's latency is learnt while it plays and may grow a little, which moves the
    // start later; a beat once shown stays shown rather than the counter stepping back.
    if (beats <= beats_) return;
    beats_ = beats;
    Show();
}

std::uint64_t BeatDisplay::BeatsElapsed() const {
    const std::uint64_t elapsedMs = TicksSince(engine_.GetPlaybackStartTime(), window_.NowMs());
    return HeardBeatAt(HeardBeatOf(engine_.Rhythm()), elapsedMs).beat;
}

std::int32_t BeatDisplay::MsUntilLineChanges() const {
    const HeardBeat heard = HeardBeatOf(engine_.Rhythm());
    if (!playing_ || !heard.IsKnown()) return -1;
    const std::uint32_t start = engine_.GetPlaybackStartTime();
    const std::uint32_t now = window_.NowMs();
    const std::uint64_t elapsedMs = TicksSince(start, now);
    // A start still ahead (the output's latency) is waited for first.
    const std::uint64_t aheadMs = elapsedMs == 0 ? TicksSince(now, start) : 0;
    // The first millisecond at which BeatsElapsed reaches the beat after the one shown (which
    // may be ahead of the elapsed count: see OnTick).
    const std::uint64_t next = std::max(HeardBeatAt(heard, elapsedMs).beat, beats_) + 1;
    const std::uint64_t nextMs = FirstMsOfBeat(heard, next);
    return static_cast<std::int32_t>(std::min<std::uint64_t>(aheadMs + nextMs - elapsedMs, INT32_MAX));
}

void BeatDisplay::Show() {
    std::u16string measure;
    std::u16string subdivision;
    const std::int32_t measureIndex = engine_.GetMeasure(&measure);
    engine_.GetSubdivision(&subdivision);

    std::string text = std::to_string(engine_.GetTempo()) + " bpm " +
                       Utf8FromUtf16(engine_.GetTempoMarking()) + "  measure " + Utf8FromUtf16(measure) +
                       "  subdivision " + Utf8FromUtf16(subdivision) + "  ";
    if (!playing_) {
        text += "stopped";
    } else if (const std::int32_t perMeasure = BeatsInMeasure(measureIndex); perMeasure > 0) {
        const std::uint64_t beat = beats_ % static_cast<std::uint64_t>(perMeasure);
        const bool accent = MeasureTable[static_cast<std::size_t>(measureIndex)].pattern[beat] == kMarkAccent;
        text += "beat " + std::to_string(beat + 1) + "/" + std::to_string(perMeasure) + (accent ? " >" : "  ") +
                " bar " + std::to_string(beats_ / static_cast<std::uint64_t>(perMeasure) + 1);
    } else {
        text += "beat " + std::to_string(beats_ + 1);
    }
    if (text == shown_) return;
    shown_ = text;
    if (terminal_) {
        std::printf("\r%s\x1b[K", text.c_str());
    } else {
        std::printf("%s\n", text.c_str());
    }
    std::fflush(stdout);
}

}  // namespace tactivo::cli
