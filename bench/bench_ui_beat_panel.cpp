// One display tick of the beat panel as the program runs it: the tick, which paints what moved
// at once through Qt's own paint path (here on the offscreen platform). The moment advances 10 ms a
// tick at 120 bpm, so the runs cover moving, resting and new-beat frames in their real mix.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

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
constexpr uint32_t kTickMs = 10;

// A shown panel playing at 120 bpm from kStartMs; nowMs is the moment's clock.
struct PlayingPanel {
    QApplication& app = App();  // before any widget
    uint32_t nowMs = kStartMs;
    BeatPanel panel{[this] { return BeatMoment{120, true, kStartMs, nowMs}; }};

    PlayingPanel() {
        panel.resize(200, 110);
        panel.show();
        QApplication::processEvents();
    }
};

void BM_BeatPanelTickAt120Bpm(benchmark::State& state) {
    PlayingPanel playing;
    for (auto _ : state) {
        playing.nowMs += kTickMs;
        playing.panel.OnTick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BeatPanelTickAt120Bpm);

// The whole panel painted afresh, as on an expose.
void BM_BeatPanelFullRepaint(benchmark::State& state) {
    PlayingPanel playing;
    for (auto _ : state) {
        playing.nowMs += kTickMs;
        playing.panel.repaint();
    }
}
BENCHMARK(BM_BeatPanelFullRepaint);

}  // namespace
}  // namespace tactivo
