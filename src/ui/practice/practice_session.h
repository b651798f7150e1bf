#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "audio/sound_source.h"
#include "base/clock.h"
#include "base/timer_host.h"
#include "engine/engine_listener.h"
#include "engine/practice_setup.h"

namespace tactivo {

class MetronomeEngine;

// The desktop program's practice: what the Practice window shows and edits, kept in the
// settings and played by the engine from its next bar. It lives as long as the main window,
// so the timer runs whether or not the Practice window is open. UI thread only.
class PracticeSession : public EngineListener {
public:
    // Told when the practice timer has stopped playing, with the text for the status bar.
    using TimeUpReport = std::function<void(const QString& text)>;

    // The timer runs on timers (the main window's), counted on clock.
    static constexpr std::uint32_t kTimeUpTimer = 1010;
    PracticeSession(MetronomeEngine& engine, TimerHost& timers, const Clock& clock);
    ~PracticeSession() override;

    // Reads the stored practice and hands it to the engine; then registers as its listener.
    void Attach();
    void SetTimeUpReport(TimeUpReport report) { timeUp_ = std::move(report); }
    // Called after every change, whoever made it (the window refreshes from it).
    void SetChangeReport(std::function<void()> report) { changed_ = std::move(report); }

    const PracticeSetup& Setup() const { return setup_; }
    // Into range, stored, and played from the next bar.
    void Change(const PracticeSetup& setup);
    // A preset's practice, or none: every trainer off, no pattern; the timer's minutes and the
    // second voice's sound stay as they were.
    void ApplyPreset(const std::optional<PracticeSetup>& setup);

    // The marks the bar plays: the pattern, else the current measure's.
    std::u16string BarMarks() const;
    // X -> x -> . -> X on beat i (from 0).
    void CycleBeat(std::int32_t beat);
    void AddBeat();
    void RemoveBeat();
    void ResetPattern();
    void ToggleGapTrainer();
    bool SwingApplies() const;

    // Milliseconds the timer has run, while playing; nothing when stopped or switched off.
    std::optional<std::uint32_t> TimerElapsedMs() const;

    // EngineListener
    void OnMeasureChanged(std::int32_t index, std::u16string_view name) override;
    void OnSubDivChanged(std::int32_t index, std::u16string_view name) override;
    void OnPlaybackStarted() override;
    void OnPlaybackStopped() override;
    bool DrawsOnTick() const override { return false; }

private:
    void Apply();
    // Wakes when the minutes are up (or the rest of them, after a change).
    void ArmTimer();
    void OnTimeUpTimer();
    void SetPattern(std::u16string marks);

    MetronomeEngine& engine_;
    TimerHost& timers_;
    const Clock& clock_;
    PracticeSetup setup_;
    std::optional<SourceRef> polySound_;
    std::u16string polySoundPath_;  // what polySound_ was opened from, and at which level
    std::int32_t polySoundLevel_ = 0;
    std::optional<std::uint32_t> timerStartMs_;
    bool attaching_ = false;
    TimeUpReport timeUp_;
    std::function<void()> changed_;
};

}  // namespace tactivo
