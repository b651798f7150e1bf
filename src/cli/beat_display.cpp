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
    for (MeasureMark mark : MeasureTable[static_cast<std::size_t>(measureIndex)].pattern) {
        if (mark == kMarkEnd) break;
        ++beats;
    }
    return beats;
}

// The first `columns` characters of UTF-8 text, a character taken as one column.
std::string CutToColumns(const std::string& text, int columns) {
    int counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && counted++ == columns) return text.substr(0, i);
    }
    return text;
}

}  // namespace

BeatDisplay::BeatDisplay(const MetronomeEngine& engine, const EngineWindow& window, bool terminal)
    // A display registered during playback hears measure, subdivision and tempo before it hears
    // that playback started; those lines already show the beat, not "stopped".
    : engine_(engine), window_(window), terminal_(terminal), playing_(engine.IsPlaying()) {
    if (playing_ && engine_.PlaysBars() && !engine_.PlaysSong()) bars_.emplace(engine_.MakeSchedule());
}

BeatDisplay::~BeatDisplay() {
    if (terminal_ && !shown_.empty()) std::printf("\n");
    std::fflush(stdout);
}

void BeatDisplay::OnMeasureChanged(std::int32_t, std::u16string_view) { Show(); }
void BeatDisplay::OnSubDivChanged(std::int32_t, std::u16string_view) { Show(); }
void BeatDisplay::OnTempoChanged(std::int32_t, std::u16string_view) { Show(); }

void BeatDisplay::OnPlaybackStarted() {
    playing_ = true;
    Restart();
    Show();
}

void BeatDisplay::OnTransportMoved() {
    Restart();
    OnTick();
    Show();
}

void BeatDisplay::Restart() {
    beats_ = 0;
    barBeat_ = 0;
    bars_.reset();
    // A song's bars are its own to tell: laying them out again would not follow its keys.
    if (engine_.PlaysBars() && !engine_.PlaysSong()) bars_.emplace(engine_.MakeSchedule());
}

void BeatDisplay::OnPlaybackStopped() {
    playing_ = false;
    Show();
}

void BeatDisplay::SetSongLine(std::function<std::string(std::int64_t heardFrame)> line) {
    songLine_ = std::move(line);
    Show();
}

void BeatDisplay::OnTick() {
    if (!playing_ || engine_.WaitsForTransport()) return;
    if (songLine_) return Show();
    if (bars_) return OnPracticeTick();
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

std::int32_t BeatDisplay::Rate() const { return engine_.Rhythm().beatSound->SampleRate(); }

std::int64_t BeatDisplay::HeardFrame() const {
    const std::uint64_t elapsedMs = TicksSince(engine_.GetPlaybackStartTime(), window_.NowMs());
    return static_cast<std::int64_t>(elapsedMs * static_cast<std::uint64_t>(std::max(Rate(), 0)) / 1000);
}

void BeatDisplay::OnPracticeTick() {
    const std::int64_t frame = HeardFrame();
    // Forward only, as the plain counter: a start moved later by the latency shows no step back.
    if (!bars_->Seek(std::max(frame, bars_->BarStart()))) return;
    barBeat_ = frame < bars_->BarStart() ? barBeat_ : bars_->BeatAt(frame);
    Show();
}

std::int32_t BeatDisplay::MsUntilPracticeBeat() const {
    const std::int32_t rate = Rate();
    if (rate <= 0) return -1;
    const std::int64_t next = bars_->BeatStart(barBeat_ + 1);
    const std::int64_t frame = HeardFrame();
    const std::uint32_t start = engine_.GetPlaybackStartTime();
    const std::uint32_t now = window_.NowMs();
    const std::uint64_t aheadMs = TicksSince(start, now) == 0 ? TicksSince(now, start) : 0;
    const std::int64_t waitFrames = std::max<std::int64_t>(next - frame, 1);
    const std::int64_t waitMs = (waitFrames * 1000 + rate - 1) / rate;
    return static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(aheadMs) + waitMs, INT32_MAX));
}

std::string BeatDisplay::PracticeText() const {
    const BarPlan& bar = bars_->Bar();
    const auto tempo = static_cast<std::int32_t>(bar.tempo);
    std::u16string measure;
    std::u16string subdivision;
    engine_.GetMeasure(&measure);
    engine_.GetSubdivision(&subdivision);
    // Bars after the count-in are numbered from 1, those of the count-in -N..-1.
    const std::int64_t number = bar.number < 0 ? bar.number : bar.number + 1;
    const bool accent = bar.marks[static_cast<std::size_t>(barBeat_)] == BeatMark::kAccent;
    std::string text = std::to_string(tempo) + " bpm " + Utf8FromUtf16(TempoMarkingName(tempo)) + "  measure " +
                       Utf8FromUtf16(measure) + "  subdivision " + Utf8FromUtf16(subdivision) + "  beat " + std::to_string(barBeat_ + 1) + "/" +
                       std::to_string(bar.beats) + (accent ? " >" : "  ") + " bar " + std::to_string(number);
    if (bar.countIn) text += "  count-in";
    if (bar.muted) text += "  muted";
    return text;
}

std::int32_t BeatDisplay::MsUntilLineChanges() const {
    // Often enough for a bar counter; a song's bars are not laid out here to wait for them.
    constexpr std::int32_t kSongLineMs = 50;
    // The transport's next move is told (OnTransportMoved); nothing moves before it.
    if (playing_ && engine_.WaitsForTransport()) return -1;
    if (playing_ && songLine_) return kSongLineMs;
    if (playing_ && bars_) return MsUntilPracticeBeat();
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
        text = songLine_ ? "stopped" : text + "stopped";
    } else if (engine_.WaitsForTransport()) {
        text = songLine_ ? "waiting for the JACK transport" : text + "waiting for the JACK transport";
    } else if (songLine_) {
        text = songLine_(HeardFrame());
    } else if (bars_) {
        text = PracticeText();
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
    Print();
}

void BeatDisplay::Print() {
    if (!terminal_) {
        std::printf("%s\n", shown_.c_str());
    } else if (columns_ > 1) {
        // One column short of the width: a line that fills the last column may wrap.
        std::printf("\r%s\x1b[K", CutToColumns(shown_, columns_ - 1).c_str());
    } else {
        std::printf("\r%s\x1b[K", shown_.c_str());
    }
    std::fflush(stdout);
}

void BeatDisplay::FitTo(int columns) {
    if (columns == columns_) return;
    columns_ = columns;
    if (terminal_ && !shown_.empty()) Print();
}

void BeatDisplay::LeaveLine() {
    if (!terminal_ || shown_.empty()) return;
    std::printf("\n");
    std::fflush(stdout);
}

void BeatDisplay::Redraw() {
    if (!shown_.empty()) Print();
}

}  // namespace tactivo::cli
