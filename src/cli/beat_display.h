#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cli/display_window.h"
#include "engine/bar_timeline.h"
#include "engine/engine_listener.h"
#include "engine/metronome_engine.h"

namespace tactivo::cli {

// One status line for the terminal: tempo, marking, measure, subdivision and a beat counter
// that moves on the engine's ticks. With practice bars it follows the bars the engine plays: the
// bar number (negative in the count-in), the tempo of that bar and whether it is muted. On a terminal the line is redrawn in place; otherwise each
// change is a line of its own. It knows when the beat counter moves next, so that the ticks
// can wait for it. On an output that follows a transport it counts afresh whenever the
// transport moves, and says while it waits for it.
class BeatDisplay : public EngineListener, public DisplayPacer {
public:
    BeatDisplay(const MetronomeEngine& engine, const EngineWindow& window, bool terminal);
    ~BeatDisplay() override;

    void OnMeasureChanged(std::int32_t index, std::u16string_view name) override;
    void OnSubDivChanged(std::int32_t index, std::u16string_view name) override;
    void OnTempoChanged(std::int32_t bpm, std::u16string_view marking) override;
    void OnPlaybackStarted() override;
    void OnPlaybackStopped() override;
    void OnTransportMoved() override;
    void OnTick() override;

    std::int32_t MsUntilLineChanges() const override;

    // A song (a tempo map, a setlist) names what plays itself: its line for the frame heard.
    void SetSongLine(std::function<std::string(std::int64_t heardFrame)> line);
    // On a terminal of this many columns (0: unknown) the line is cut to fit, so that it never
    // wraps and each redraw stays in place; redraws the line when the width changed.
    void FitTo(int columns);
    // Ends the line on a terminal, before the process stops, so the shell writes below it.
    void LeaveLine();
    // Draws the line again, as after LeaveLine.
    void Redraw();

private:
    // Beats heard since playback started, from the elapsed time and the audible beat length.
    std::uint64_t BeatsElapsed() const;
    // The beat sound's rate; what the frames are counted at.
    std::int32_t Rate() const;
    // Counts the beats afresh, from the start the engine gives now.
    void Restart();
    void Show();
    void Print();
    // With practice bars: the heard frame, the bar and beat it falls in, and the line for them.
    std::int64_t HeardFrame() const;
    void OnPracticeTick();
    std::string PracticeText() const;
    std::int32_t MsUntilPracticeBeat() const;

    const MetronomeEngine& engine_;
    const EngineWindow& window_;
    bool terminal_;
    bool playing_;
    std::uint64_t beats_ = 0;
    std::optional<BarTimeline> bars_;  // only with practice bars, whose tempo and marks vary
    std::int32_t barBeat_ = 0;
    std::string shown_;
    std::function<std::string(std::int64_t)> songLine_;
    int columns_ = 0;
};

}  // namespace tactivo::cli
