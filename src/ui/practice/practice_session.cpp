/*
 * Keeps the practice setup and makes the engine follow it. Edits of the setup go through Change,
 * which limits, stores and applies them; Apply hands the options and the second voice's sound to
 * the engine and then tells changed_. Engine notifications come back through the On... methods,
 * which drop an own pattern when the measure changes and keep the practice timer in step with
 * playback. Attach must run first, to load the stored setup and register for those notifications.
 */
#include "ui/practice/practice_session.h"

#include "engine/levelled_sound.h"
#include "engine/metronome_engine.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {

constexpr std::uint32_t kMsPerMinute = 60000;

// Cycles X, x, dot and back to X; an unknown mark also becomes X.
char16_t NextMark(char16_t mark) {
    switch (mark) {
        case u'X': return u'x';
        case u'x': return u'.';
        default: return u'X';
    }
}

}  // namespace

PracticeSession::PracticeSession(MetronomeEngine& engine, TimerHost& timers, const Clock& clock)
    : engine_(engine), timers_(timers), clock_(clock) {}

// The timer's callback captures this, so it must not outlive the session. The timer host in turn
// must outlive it.
PracticeSession::~PracticeSession() { timers_.KillTimer(kTimeUpTimer); }

void PracticeSession::Attach() {
    setup_ = ReadPracticeSetup();
    Apply();
    // Registering tells the current measure, which must not replace the stored pattern.
    attaching_ = true;
    engine_.AddListener(this);
    attaching_ = false;
}

void PracticeSession::Change(const PracticeSetup& setup) {
    PracticeSetup clamped = setup;
    clamped.Clamp();
    // Compared before setup_ is replaced, as the old state is lost afterwards.
    const bool timerSwitchedOn = clamped.timerOn && !setup_.timerOn;
    setup_ = clamped;
    WritePracticeSetup(setup_);
    // Switched on while playing, the timer counts from now.
    if (timerSwitchedOn && engine_.IsPlaying()) timerStartMs_ = clock_.NowMs();
    // Rearmed on every change, so a new length counts from the same start: going from 5 to 10
    // minutes after 4 leaves 6.
    ArmTimer();
    Apply();
}

void PracticeSession::ApplyPreset(const std::optional<PracticeSetup>& setup) {
    Change(PracticeAfterPreset(setup, setup_));
}

void PracticeSession::Apply() {
    // Without a sound of its own, the second voice uses the click sound.
    const std::u16string path = setup_.polySound.empty() ? engine_.SoundPath(SoundSlot::kClick) : setup_.polySound;
    // The same sound object keeps a playing second voice going without a restart.
    if (!polySound_ || path != polySoundPath_ || setup_.polyLevelDb != polySoundLevel_) {
        polySound_.reset();
        // With no clicks nothing is opened and polySound_ stays empty, so a later Apply with
        // clicks opens it even if path and level are the same.
        if (setup_.polyClicks > 0) {
            polySound_ = OpenLevelledSound(path, static_cast<std::int8_t>(setup_.polyLevelDb));
            polySoundPath_ = path;
            polySoundLevel_ = setup_.polyLevelDb;
        }
    }
    engine_.SetPractice(setup_.Options(engine_.Rhythm().subdivisions), polySound_);
    if (changed_) changed_();
}

// An empty pattern means that the bar follows the engine's measure.
std::u16string PracticeSession::BarMarks() const {
    return setup_.pattern.empty() ? MeasureMarks(engine_.GetMeasure()) : setup_.pattern;
}

void PracticeSession::SetPattern(std::u16string marks) {
    PracticeSetup next = setup_;
    next.pattern = std::move(marks);
    Change(next);
}

// Editing starts from the marks in force, so the first edit turns the measure's marks into an own
// pattern: "Xxxx" with beat 2 cycled becomes "Xx.x". Beats count from 0; one outside the bar is
// ignored.
void PracticeSession::CycleBeat(std::int32_t beat) {
    std::u16string marks = BarMarks();
    if (beat < 0 || beat >= static_cast<std::int32_t>(marks.size())) return;
    marks[static_cast<std::size_t>(beat)] = NextMark(marks[static_cast<std::size_t>(beat)]);
    SetPattern(std::move(marks));
}

void PracticeSession::AddBeat() {
    std::u16string marks = BarMarks();
    if (marks.size() >= static_cast<std::size_t>(kMaxPatternBeats)) return;
    SetPattern(marks + u'x');
}

void PracticeSession::RemoveBeat() {
    std::u16string marks = BarMarks();
    // The last beat must stay, because an empty pattern would mean the measure's own marks.
    if (marks.size() <= 1) return;
    marks.pop_back();
    SetPattern(std::move(marks));
}

void PracticeSession::ResetPattern() { SetPattern({}); }

void PracticeSession::ToggleGapTrainer() {
    PracticeSetup next = setup_;
    next.gapOn = !next.gapOn;
    // Switching on with no muted bars would have no gap, so the default is filled in; a number
    // already set is kept.
    if (next.gapOn && next.muteBars == 0) next.muteBars = kDefaultMuteBars;
    Change(next);
}

// The qualification reaches the free function, which this member of the same name hides.
bool PracticeSession::SwingApplies() const { return ::tactivo::SwingApplies(engine_.Rhythm().subdivisions); }

std::optional<std::uint32_t> PracticeSession::TimerElapsedMs() const {
    if (!setup_.timerOn || !timerStartMs_ || !engine_.IsPlaying()) return std::nullopt;
    return clock_.NowMs() - *timerStartMs_;
}

void PracticeSession::OnMeasureChanged(std::int32_t, std::u16string_view) {
    // A measure chosen on the front panel brings its own marks.
    if (attaching_ || setup_.pattern.empty()) {
        if (changed_) changed_();
        return;
    }
    ResetPattern();
}

// The options handed to the engine depend on the subdivisions, so they are worked out again.
void PracticeSession::OnSubDivChanged(std::int32_t, std::u16string_view) { Apply(); }

void PracticeSession::OnPlaybackStarted() {
    // A restart after a change goes on with the time already practised.
    if (!timerStartMs_ || !engine_.StartedAfterChange()) timerStartMs_ = clock_.NowMs();
    ArmTimer();
    if (changed_) changed_();
}

// The start time and the timer are left alone, so a restart after a change can go on counting. If
// the timer fires while stopped, OnTimeUpTimer finds no elapsed time and does nothing.
void PracticeSession::OnPlaybackStopped() {
    if (changed_) changed_();
}

void PracticeSession::ArmTimer() {
    const std::optional<std::uint32_t> elapsed = TimerElapsedMs();
    if (!elapsed) {
        timers_.KillTimer(kTimeUpTimer);
        return;
    }
    const std::uint32_t totalMs = static_cast<std::uint32_t>(setup_.timerMinutes) * kMsPerMinute;
    // Time already used up gives 0 rather than wrapping below zero: shortening 10 minutes to 5
    // after 7 ends the practice at once.
    const std::uint32_t leftMs = *elapsed < totalMs ? totalMs - *elapsed : 0;
    timers_.StartTimer(kTimeUpTimer, static_cast<std::int32_t>(leftMs), [this] { OnTimeUpTimer(); });
}

void PracticeSession::OnTimeUpTimer() {
    const std::optional<std::uint32_t> elapsed = TimerElapsedMs();
    if (!elapsed) return;
    // A timer host may wake a little early; then the rest is waited for.
    if (*elapsed < static_cast<std::uint32_t>(setup_.timerMinutes) * kMsPerMinute) return ArmTimer();
    // Cleared before Stop, so notifications during the stop see no running time and the next start
    // counts afresh.
    timerStartMs_.reset();
    engine_.Stop();
    if (timeUp_) timeUp_(Tr("PracticeSession", "Practice time is up (%1 min)").arg(setup_.timerMinutes));
}

}  // namespace tactivo
