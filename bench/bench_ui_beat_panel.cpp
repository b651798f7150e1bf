// One wake-up of the beat panel's schedule as the program runs it, which paints what moved at
// once through Qt's own paint path (here on the offscreen platform). The moment advances by
// the wake-ups the panel asks for at 120 bpm, so the runs cover swinging frames, the red ball
// and new beats in their real mix.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "engine/rhythm_timing.h"
#include "ui/frontpanel/beat_panel.h"

namespace tactivo {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_ui_beat_panel";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr uint32_t kStartMs = 100000;
constexpr uint32_t kFrameMs = 17;
// 120 bpm at 44100 Hz.
const HeardBeat kBeat = HeardBeatOf(22050, 1, 44100);

// A shown panel playing at 120 bpm from kStartMs; nowMs is the moment's clock.
struct PlayingPanel {
    QApplication& app = App();  // before any widget
    uint32_t nowMs = kStartMs;
    BeatPanel panel{[this] { return BeatMoment{kBeat, true, kStartMs, nowMs}; }};

    PlayingPanel() {
        panel.resize(200, 110);
        panel.show();
        QApplication::processEvents();
        panel.Wake();
    }
};

void BM_BeatPanelWakeUpAt120Bpm(benchmark::State& state) {
    PlayingPanel playing;
    for (auto _ : state) {
        playing.nowMs = playing.panel.NextWakeUpMs().value_or(playing.nowMs + kFrameMs);
        playing.panel.Wake();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BeatPanelWakeUpAt120Bpm);

// The whole panel painted afresh, as on an expose.
void BM_BeatPanelFullRepaint(benchmark::State& state) {
    PlayingPanel playing;
    for (auto _ : state) {
        playing.nowMs += kFrameMs;
        playing.panel.repaint();
    }
}
BENCHMARK(BM_BeatPanelFullRepaint);

}  // namespace
}  // namespace tactivo
