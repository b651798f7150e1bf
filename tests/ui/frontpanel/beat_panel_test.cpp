#include "ui/frontpanel/beat_panel.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "ui/frontpanel/heard_beat_at.h"

namespace tactivo {
namespace {

constexpr uint32_t kStart = 100000;
// 120 bpm: a beat of 500 ms, the red ball from past 400 ms on.
constexpr uint32_t kBeatMs = 500;
constexpr uint32_t kRedFromMs = 401;

// A shown beat panel whose schedule runs on time the test moves: each wake-up the panel asks
// for is taken at the moment it asked for, and written down with the repaints it made.
struct ScheduledPanel : testing::Test, QObject {
    BeatMoment moment{test::HeardBeatAt(120), true, kStart, kStart};
    BeatPanel panel{[this] { return moment; }};
    std::vector<uint32_t> wakeUps;  // ms since the start
    int repaints = 0;

    void SetUp() override {
        panel.resize(200, 110);
        panel.installEventFilter(this);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QApplication::processEvents();
        panel.Wake();
        repaints = 0;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++repaints;
        return false;
    }

    // Takes every wake-up due up to ms after the start; time then stands there.
    void RunUntil(uint32_t ms) {
        for (auto due = panel.NextWakeUpMs(); due && *due <= kStart + ms; due = panel.NextWakeUpMs()) {
            moment.nowMs = *due;
            wakeUps.push_back(*due - kStart);
            panel.Wake();
        }
        moment.nowMs = kStart + ms;
    }

    std::vector<uint32_t> WakeUpsBetween(uint32_t fromMs, uint32_t toMs) const {
        std::vector<uint32_t> within;
        for (uint32_t at : wakeUps) {
            if (at > fromMs && at <= toMs) within.push_back(at);
        }
        return within;
    }
};

TEST_F(ScheduledPanel, SwingingBallWakesOncePerFrameAndOnceAtEachTurn) {
    RunUntil(3 * kBeatMs);
    for (uint32_t beat = 0; beat < 3; ++beat) {
        const uint32_t from = beat * kBeatMs;
        // While it swings: a frame of the 60 Hz screen, about every 16.7 ms.
        const std::vector<uint32_t> frames = WakeUpsBetween(from, from + kRedFromMs - 1);
        EXPECT_GE(frames.size(), 22u) << "beat " << beat;
        EXPECT_LE(frames.size(), 24u) << "beat " << beat;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            EXPECT_GE(frames[i] - frames[i - 1], 16u);
            EXPECT_LE(frames[i] - frames[i - 1], 17u);
        }
        // The red ball the moment it is due, then nothing until the next beat falls.
        EXPECT_EQ(WakeUpsBetween(from + kRedFromMs - 1, from + kBeatMs),
                  (std::vector<uint32_t>{from + kRedFromMs, from + kBeatMs}))
            << "beat " << beat;
    }
    EXPECT_FALSE(panel.ShownPicture().evenBeat);
    EXPECT_EQ(repaints, static_cast<int>(wakeUps.size())) << "every wake-up shows a change";
}

TEST_F(ScheduledPanel, StoppedPanelSleeps) {
    moment.playing = false;
    moment.nowMs = kStart + 60000;
    panel.OnPlaybackStopped();
    RunUntil(60000);
    RunUntil(120000);
    EXPECT_EQ(wakeUps, (std::vector<uint32_t>{60000})) << "the stop itself, then nothing";
    EXPECT_FALSE(panel.NextWakeUpMs());
    EXPECT_TRUE(panel.ShownPicture().arrival);
}

TEST_F(ScheduledPanel, StopJustAfterTheStartRestsTheBallOnceAtItsTime) {
    RunUntil(300);
    moment.playing = false;
    panel.OnPlaybackStopped();
    wakeUps.clear();
    RunUntil(60000);
    // The stop, then the green ball becomes the red one two beats less 100 ms after the start.
    EXPECT_EQ(wakeUps, (std::vector<uint32_t>{300, 2 * kBeatMs - 100 + 1}));
    EXPECT_TRUE(panel.ShownPicture().arrival);
}

TEST_F(ScheduledPanel, HiddenPanelSleepsAndWakesWhenShownAgain) {
    RunUntil(100);
    panel.hide();
    panel.Wake();
    EXPECT_FALSE(panel.NextWakeUpMs());
    moment.nowMs = kStart + 5000;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(panel.NextWakeUpMs()) << "showing wakes the schedule";
    wakeUps.clear();
    RunUntil(5000 + kBeatMs);
    EXPECT_GE(wakeUps.size(), 20u);
}

TEST_F(ScheduledPanel, StillBallWakesOnlyAtTheTurns) {
    panel.SetMotion(BallMotion::kStill);
    repaints = 0;
    RunUntil(3 * kBeatMs);
    EXPECT_EQ(wakeUps, (std::vector<uint32_t>{kRedFromMs, kBeatMs, kBeatMs + kRedFromMs, 2 * kBeatMs,
                                              2 * kBeatMs + kRedFromMs, 3 * kBeatMs}));
    EXPECT_EQ(repaints, 6);

    // Back on, it swings again from the next wake-up on.
    panel.SetMotion(BallMotion::kSwing);
    wakeUps.clear();
    RunUntil(3 * kBeatMs + 200);
    EXPECT_GE(wakeUps.size(), 11u);
}

TEST_F(ScheduledPanel, AStartStillToBeHeardIsWaitedForWithoutFrames) {
    moment.startMs = kStart + 150;  // the output's latency
    panel.OnPlaybackStarted();
    RunUntil(150);
    EXPECT_EQ(wakeUps, (std::vector<uint32_t>{0, 150}));
}

TEST_F(ScheduledPanel, MovingBallRepaintsABandOfThePanelOnly) {
    std::vector<QRect> rects;
    struct Recorder : QObject {
        std::vector<QRect>* rects;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) rects->push_back(static_cast<QPaintEvent*>(event)->rect());
            return false;
        }
    } recorder;
    recorder.rects = &rects;
    panel.installEventFilter(&recorder);
    RunUntil(300);
    ASSERT_FALSE(rects.empty());
    for (const QRect& r : rects) {
        EXPECT_LT(r.width() * r.height(), panel.width() * panel.height() / 2) << "only the band moves";
    }
    panel.removeEventFilter(&recorder);
}

}  // namespace
}  // namespace tactivo
