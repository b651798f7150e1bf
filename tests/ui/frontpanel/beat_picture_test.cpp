#include "ui/frontpanel/beat_picture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "engine/click_track_source.h"
#include "engine/index_source.h"
#include "engine/rhythm_state.h"

#include "ui/frontpanel/ball_sprites.h"
#include "ui/frontpanel/heard_beat_at.h"

namespace tactivo {
namespace {

constexpr double kPi = 3.14159265358979;
const QSize kPanel(160, 90);
constexpr uint32_t kStart = 50000;

QPointF OnPath(double angleRad) {
    return QPointF(kPanel.width() / 2 - kSwingRadius * std::cos(angleRad),
                   kPanel.height() - kBottomMargin - kSwingRadius * std::sin(angleRad));
}

QColor PixelAt(const QImage& image, QPointF point) {
    return image.pixelColor(static_cast<int>(std::lround(point.x())),
                            static_cast<int>(std::lround(point.y())));
}

bool IsGreen(QColor c) { return c.green() > 120 && c.red() < 40 && c.blue() < 40; }
bool IsRed(QColor c) { return c.red() > 120 && c.green() < 40 && c.blue() < 40; }
bool IsBlack(QColor c) { return c.red() == 0 && c.green() == 0 && c.blue() == 0; }

const QPointF kLeftEnd = OnPath(0.0);
const QPointF kRightEnd = OnPath(kPi);

struct PlayingCase {
    const char* name;
    uint32_t elapsedMs;
    bool arrival;
    bool evenBeat;
    double angleRad;     // where the green ball is, when it shows
    QPointF restingAt;   // where the red ball is, when it shows
};

void PrintTo(const PlayingCase& c, std::ostream* os) { *os << c.name; }

class BeatAtTempo60 : public testing::TestWithParam<PlayingCase> {};

TEST_P(BeatAtTempo60, ShowsTheBallWhereTheBeatIs) {
    const PlayingCase& c = GetParam();
    const BeatMoment moment{test::HeardBeatAt(60), true, kStart, kStart + c.elapsedMs};
    const BeatPicture picture = ComputeBeatPicture(moment, kPanel);
    const QImage frame = RenderBeatFrame(moment, kPanel);

    ASSERT_EQ(picture.arrival, c.arrival);
    EXPECT_EQ(picture.evenBeat, c.evenBeat);
    if (c.arrival) {
        EXPECT_EQ(QPointF(picture.endPoint), c.restingAt);
        EXPECT_TRUE(IsRed(PixelAt(frame, c.restingAt)));
        EXPECT_TRUE(IsBlack(PixelAt(frame, OnPath(kPi / 2))));
    } else {
        EXPECT_NEAR(picture.angleRad, c.angleRad, 1e-5);
        const QPointF centre = OnPath(c.angleRad);
        EXPECT_NEAR(picture.ballCentre.x(), centre.x(), 1e-3);
        EXPECT_NEAR(picture.ballCentre.y(), centre.y(), 1e-3);
        EXPECT_TRUE(IsGreen(PixelAt(frame, centre)));
        EXPECT_FALSE(IsRed(PixelAt(frame, kLeftEnd)));
        EXPECT_FALSE(IsRed(PixelAt(frame, kRightEnd)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BeatAtTempo60,
    testing::Values(PlayingCase{"OnTheAccent", 0, false, true, 0.0, {}},
                    PlayingCase{"QuarterWayRight", 250, false, true, kPi / 4, {}},
                    PlayingCase{"RestingRight", 950, true, true, 0.0, kRightEnd},
                    PlayingCase{"QuarterWayBack", 1250, false, false, 3 * kPi / 4, {}},
                    PlayingCase{"RestingLeft", 1999, true, false, 0.0, kLeftEnd},
                    PlayingCase{"ThirdBeatStartsLeft", 2000, false, true, 0.0, {}},
                    // The output's latency puts the first frame a little after the start.
                    PlayingCase{"StartNotYetHeardWaitsOnTheAccent", static_cast<uint32_t>(-30),
                                false, true, 0.0, {}}),
    [](const testing::TestParamInfo<PlayingCase>& info) { return std::string(info.param.name); });

TEST(BeatPanelPicture, BallOnItsWayBackIsNearerTheRightEnd) {
    const BeatPicture picture = ComputeBeatPicture({test::HeardBeatAt(60), true, kStart, kStart + 1250}, kPanel);
    EXPECT_GT(picture.ballCentre.x(), kPanel.width() / 2);
    EXPECT_EQ(picture.endPoint, kLeftEnd.toPoint());
}

TEST(BeatPanelPicture, TailTrailsBehindTheBallOnly) {
    // On its way right at a = pi/4 the tail covers the path behind (towards the left end) and
    // nothing ahead of the ball.
    const QImage frame = RenderBeatFrame({test::HeardBeatAt(60), true, kStart, kStart + 250}, kPanel);
    const double behind = kPi / 4 - 30 * kPi / 180;
    const double ahead = kPi / 4 + 40 * kPi / 180;
    EXPECT_FALSE(IsBlack(PixelAt(frame, OnPath(behind))));
    EXPECT_TRUE(IsBlack(PixelAt(frame, OnPath(ahead))));

    const QImage back = RenderBeatFrame({test::HeardBeatAt(60), true, kStart, kStart + 1250}, kPanel);
    EXPECT_FALSE(IsBlack(PixelAt(back, OnPath(3 * kPi / 4 + 30 * kPi / 180))));
    EXPECT_TRUE(IsBlack(PixelAt(back, OnPath(3 * kPi / 4 - 40 * kPi / 180))));
}

TEST(BeatPanelPicture, BallEdgeIsAntialiased) {
    const QImage frame = RenderBeatFrame({test::HeardBeatAt(60), true, kStart, kStart + 500}, kPanel);
    const QPointF top = OnPath(kPi / 2);
    // Just inside the rim above the ball: partly covered, neither background nor full colour.
    const QColor rim = PixelAt(frame, QPointF(top.x(), top.y() - kBallRadius + 0.5));
    EXPECT_GT(rim.green(), 0);
    EXPECT_LT(rim.green(), 200);
}

struct StoppedCase {
    const char* name;
    uint32_t startMs;
    uint32_t sinceStartMs;
    bool arrival;
    QPointF ballAt;
};

void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.name; }

class StoppedBeat : public testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedBeat, RestsWhereThePlaybackLeftIt) {
    const StoppedCase& c = GetParam();
    const BeatMoment moment{test::HeardBeatAt(60), false, c.startMs, c.startMs + c.sinceStartMs};
    const BeatPicture picture = ComputeBeatPicture(moment, kPanel);
    const QImage frame = RenderBeatFrame(moment, kPanel);
    EXPECT_EQ(picture.arrival, c.arrival);
    if (c.arrival)
        EXPECT_TRUE(IsRed(PixelAt(frame, c.ballAt)));
    else
        EXPECT_TRUE(IsGreen(PixelAt(frame, c.ballAt)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedBeat,
    testing::Values(StoppedCase{"AfterLongPlayback", kStart, 600000, true, kLeftEnd},
                    StoppedCase{"JustAfterAShortPlayback", kStart, 500, false, kRightEnd},
                    StoppedCase{"NeverPlayed", 0, 300, true, kLeftEnd}),
    [](const testing::TestParamInfo<StoppedCase>& info) { return std::string(info.param.name); });

// Switched off, the ball jumps on the beat to where its swing would end and rests there; it
// turns red when the swinging one would.
TEST(BeatPanelPicture, StillBallRestsAtTheEndOfEachSwing) {
    struct Case {
        uint32_t elapsedMs;
        bool playing, arrival;
        QPointF ballAt;
    } cases[] = {
        {0, true, false, kRightEnd},      // the accent: already at the end of the first swing
        {250, true, false, kRightEnd},
        {950, true, true, kRightEnd},
        {1000, true, false, kLeftEnd},
        {1250, true, false, kLeftEnd},
        {600000, false, true, kLeftEnd},  // stopped long ago: as the swinging ball
    };
    for (const auto& c : cases) {
        const BeatMoment moment{test::HeardBeatAt(60), c.playing, kStart, kStart + c.elapsedMs};
        const BeatPicture picture = ComputeBeatPicture(moment, kPanel, BallMotion::kStill);
        const QImage frame = RenderBeatFrame(moment, kPanel, 1.0, BallMotion::kStill);
        EXPECT_EQ(picture.arrival, c.arrival) << c.elapsedMs;
        EXPECT_FALSE(picture.tail);
        EXPECT_FALSE(BallIsMoving(moment, picture));
        EXPECT_TRUE(c.arrival ? IsRed(PixelAt(frame, c.ballAt)) : IsGreen(PixelAt(frame, c.ballAt))) << c.elapsedMs;
        // Nothing on the way: no ball, no tail.
        EXPECT_TRUE(IsBlack(PixelAt(frame, OnPath(kPi / 2)))) << c.elapsedMs;
        EXPECT_TRUE(IsBlack(PixelAt(frame, OnPath(kPi / 4)))) << c.elapsedMs;
    }
}

// The ball counts the beats the click track plays, not 60000 / bpm: at 177 bpm x 8 those
// differ by 5.15 frames a beat, a fifth of a second after ten minutes.
TEST(BeatPanelPicture, AfterTenMinutesTheBallIsStillOnTheHeardBeat) {
    RhythmState rhythm;
    rhythm.beatSound = MakeSource<test::IndexSource>(1, 10);
    rhythm.accentSound = MakeSource<test::IndexSource>(2, 10);
    rhythm.clickSound = MakeSource<test::IndexSource>(3, 10);
    rhythm.tempo = 177;
    rhythm.subdivisions = 8;
    rhythm.UpdateFrameCounts();

    // Where each beat sounds: its sound's first frame in the rendered track.
    constexpr std::int64_t kRate = 44100;
    constexpr std::int64_t kTenMinutes = 600 * kRate;
    LClickTrackSource track(rhythm);
    std::vector<Sample> block(1 << 16);
    std::vector<std::int64_t> beatStarts;
    for (std::int64_t at = 0; at < kTenMinutes + kRate; at += static_cast<std::int64_t>(block.size())) {
        track.Read(block.data(), static_cast<std::int32_t>(block.size()));
        for (std::size_t i = 0; i < block.size(); ++i) {
            const int tag = test::SampleTag(block[i]);
            if ((tag == 1 || tag == 2) && test::SampleFrame(block[i]) == 0) {
                beatStarts.push_back(at + static_cast<std::int64_t>(i));
            }
        }
    }
    const auto firstAfter = std::lower_bound(beatStarts.begin(), beatStarts.end(), kTenMinutes);
    ASSERT_NE(firstAfter, beatStarts.end());

    for (auto beat = firstAfter - 2; beat != firstAfter + 2; ++beat) {
        const bool even = (beat - beatStarts.begin()) % 2 == 0;
        const double heardMs = static_cast<double>(*beat) * 1000.0 / kRate;
        const auto at = [&](double ms) {
            return ComputeBeatPicture({HeardBeatOf(rhythm), true, kStart, kStart + static_cast<uint32_t>(ms)}, kPanel);
        };
        // Red just before the click, off from the start end just after it.
        const BeatPicture before = at(std::floor(heardMs) - 1);
        EXPECT_TRUE(before.arrival) << heardMs;
        EXPECT_EQ(before.evenBeat, !even) << heardMs;
        const BeatPicture after = at(std::ceil(heardMs) + 1);
        EXPECT_FALSE(after.arrival) << heardMs;
        EXPECT_EQ(after.evenBeat, even) << heardMs;
        EXPECT_NEAR(after.angleRad, even ? 0.0 : kPi, 0.05) << heardMs;
    }
}

TEST(BeatPanelPicture, WrappedTickCountStillCountsForwards) {
    const uint32_t start = 0xFFFFFF00u;
    const BeatPicture wrapped = ComputeBeatPicture({test::HeardBeatAt(60), true, start, start + 250}, kPanel);
    EXPECT_FALSE(wrapped.arrival);
    EXPECT_TRUE(wrapped.evenBeat);
    EXPECT_NEAR(wrapped.angleRad, kPi / 4, 1e-5);
}

TEST(BeatPanelPicture, FastTempoShowsTheRedBallForTheLastHundredMilliseconds) {
    // At 280 bpm a beat lasts 214.3 ms: red from 114.3 ms in.
    struct { uint32_t inBeatMs; bool arrival; } cases[] = {{110, false}, {120, true}, {214, true},
                                                            {215, false}};
    for (const auto& c : cases) {
        const BeatPicture picture = ComputeBeatPicture({test::HeardBeatAt(280), true, kStart, kStart + c.inBeatMs}, kPanel);
        EXPECT_EQ(picture.arrival, c.arrival) << c.inBeatMs << " ms";
    }
}

}  // namespace
}  // namespace tactivo

namespace tactivo {
namespace {

// The cached balls land on the pixels that filling the gradient there gives, at any offset.
TEST(BallSpritesPicture, MatchTheGradientDrawnInPlace) {
    const BallSprites sprites;
    for (const QPointF centre : {QPointF(30, 30), QPointF(30.25, 29.5), QPointF(31.75, 30.75)}) {
        QImage cached(64, 64, QImage::Format_RGB32);
        cached.fill(Qt::black);
        QImage drawn = cached;
        {
            QPainter painter(&cached);
            sprites.Draw(painter, centre, BallSprites::Ball::kSwinging);
        }
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            QRadialGradient gradient(centre, kBallRadius);
            gradient.setColorAt(0.0, QColor(0, 150, 0));
            gradient.setColorAt(1.0, QColor(0, 200, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(gradient);
            painter.drawEllipse(centre, kBallRadius, kBallRadius);
        }
        int worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                worst = std::max(worst, std::abs(qGreen(cached.pixel(x, y)) - qGreen(drawn.pixel(x, y))));
            }
        }
        EXPECT_LE(worst, 3) << centre.x() << "," << centre.y();
    }
}

}  // namespace
}  // namespace tactivo

namespace tactivo {
namespace {

TEST(BeatPanelTurns, NextTurnIsTheRedBallOrTheNextBeat) {
    // 120 bpm: beats of 500 ms, the red ball from past 400 ms.
    struct { uint32_t sinceStartMs; uint32_t untilMs; } cases[] = {
        {0, 401}, {395, 6}, {400, 1}, {401, 99}, {499, 1}, {500, 401}, {1990, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(MsUntilNextTurn({test::HeardBeatAt(120), true, kStart, kStart + c.sinceStartMs}), c.untilMs) << c.sinceStartMs;
    }
    // 92 bpm: a beat of 652.17 ms; the second starts at the first tick from 653 ms.
    EXPECT_EQ(MsUntilNextTurn({test::HeardBeatAt(92), true, kStart, kStart + 640}), 13u);
    EXPECT_EQ(MsUntilNextTurn({test::HeardBeatAt(60), true, kStart, kStart - 30}), 30u) << "the start is still to be heard";
    // Stopped just after a short playback, the ball comes to rest once: 2 beats less 100 ms on.
    EXPECT_EQ(MsUntilNextTurn({test::HeardBeatAt(60), false, kStart, kStart + 500}), 1401u);
    EXPECT_EQ(MsUntilNextTurn({test::HeardBeatAt(60), false, kStart, kStart + 1901}), std::nullopt);
    EXPECT_EQ(MsUntilNextTurn({test::HeardBeatAt(60), false, 0, 300}), std::nullopt) << "never played";
}

}  // namespace
}  // namespace tactivo
