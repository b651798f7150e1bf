#pragma once

#include <cstdint>
#include <string>

#include "cli/display_window.h"
#include "engine/engine_listener.h"
#include "engine/metronome_engine.h"

namespace tactivo::cli {

// One status line for the terminal: tempo, marking, measure, subdivision and a beat counter
// that moves on the engine's ticks. On a terminal the line is redrawn in place; otherwise each
// change is a line of its own. It knows when the beat counter moves next, so that the ticks
// can wait for it.
class BeatDisplay : public EngineListener, public DisplayPacer {
public:
    BeatDisplay(const MetronomeEngine& engine, const EngineWindow& window, bool terminal);
    ~BeatDisplay() override;

    void OnMeasureChanged(std::int32_t index, std::u16string_view name) override;
    void OnSubDivChanged(std::int32_t index, std::u16string_view name) override;
    void OnTempoChanged(std::int32_t bpm, std::u16string_view marking) override;
    void OnPlaybackStarted() override;
    void OnPlaybackStopped() override;
    void OnTick() override;

    std::int32_t MsUntilLineChanges() const override;

private:
    // Beats heard since playback started, from the elapsed time and the audible beat length.
    std::uint64_t BeatsElapsed() const;
    void Show();

    const MetronomeEngine& engine_;
    const EngineWindow& window_;
    bool terminal_;
    bool playing_;
    std::uint64_t beats_ = 0;
    std::string shown_;
};

}  // namespace tactivo::cli
