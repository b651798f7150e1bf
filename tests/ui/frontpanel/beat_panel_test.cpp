#include "ui/frontpanel/beat_panel.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace tactivo {
namespace {

constexpr uint32_t kStart = 100000;

// A shown beat panel on a moment the test sets, with the repaints it makes written down.
struct RepaintedPanel : testing::Test, QObject {
    BeatMoment moment{120, true, kStart, kStart};
    BeatPanel panel{[this] { return moment; }};
    std::vector<QRect> repaints;

    void SetUp() override {
        panel.resize(200, 110);
        panel.installEventFilter(this);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QApplication::processEvents();
        repaints.clear();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) repaints.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }

    void TickAt(uint32_t nowMs) {
        moment.nowMs = nowMs;
        panel.OnTick();
        QApplication::processEvents();
    }

    // Ticks every 10 ms, as the engine does, for `ms`.
    void TickFor(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) TickAt(moment.nowMs + 10);
    }
};

TEST_F(RepaintedPanel, StoppedPanelIsNotRepaintedByTicks) {
    moment.playing = false;
    TickAt(moment.nowMs + 60000);
    repaints.clear();
    TickFor(1000);
    EXPECT_TRUE(repaints.empty());
}

TEST_F(RepaintedPanel, RestingRedBallIsNotRepaintedUntilTheBeat) {
    // 120 bpm: a beat of 500 ms, the red ball rests from 400 ms on.
    TickFor(410);
    ASSERT_TRUE(panel.ShownPicture().arrival);
    repaints.clear();
    TickFor(80);
    EXPECT_TRUE(repaints.empty());
}

TEST_F(RepaintedPanel, MovingBallIsRepaintedAtMostOncePerScreenRefreshInABandOfThePanel) {
    moment.nowMs += 10;
    TickFor(300);
    // 30 ticks of 10 ms: every other one paints at a refresh of about 60 Hz.
    EXPECT_GE(repaints.size(), 10u);
    EXPECT_LE(repaints.size(), 16u);
    for (const QRect& r : repaints) {
        EXPECT_LT(r.width() * r.height(), panel.width() * panel.height() / 2) << "only the band moves";
    }
}

TEST_F(RepaintedPanel, NewBeatIsRepaintedOnItsFirstTick) {
    TickFor(490);
    ASSERT_TRUE(panel.ShownPicture().arrival);
    repaints.clear();
    TickAt(kStart + 500);
    EXPECT_EQ(repaints.size(), 1u);
    EXPECT_FALSE(panel.ShownPicture().arrival);
    EXPECT_FALSE(panel.ShownPicture().evenBeat);

    // Arriving red is a change of colour: at once too, even 10 ms after a frame.
    TickAt(kStart + 890);
    repaints.clear();
    TickAt(kStart + 901);
    EXPECT_EQ(repaints.size(), 1u);
    EXPECT_TRUE(panel.ShownPicture().arrival);
}

// The engine ticks about every 10 ms; a beat that falls between two ticks is shown when it falls.
TEST_F(RepaintedPanel, BeatBetweenTwoTicksIsShownWhenItFalls) {
    TickAt(kStart + 495);
    ASSERT_TRUE(panel.ShownPicture().arrival);
    repaints.clear();
    moment.nowMs = kStart + 500;  // no tick comes before the next is due, 10 ms on
    EXPECT_TRUE(QTest::qWaitFor([&] { return !repaints.empty(); }, 1000));
    EXPECT_FALSE(panel.ShownPicture().arrival);
    EXPECT_EQ(repaints.size(), 1u);
}

}  // namespace
}  // namespace tactivo
