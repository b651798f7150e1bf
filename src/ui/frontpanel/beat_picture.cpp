#include "ui/frontpanel/beat_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/tick_count.h"
#include "ui/frontpanel/ball_sprites.h"
#include "ui/frontpanel/tail_painter.h"

namespace tactivo {
namespace {

constexpr double kPi = 3.1415925;
constexpr double kTailDegrees = 40.0;
constexpr double kTailGradientReach = 0.7;

// Room around a shape's outline for its antialiased edge.
constexpr int kEdgePx = 2;

QRectF CircleBox(QPointF centre, double radius) {
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// The band that follows the path 40 degrees behind the ball, and its fade. Angles are clockwise
// degrees on screen (y down).
TailShape TailOf(const BeatPicture& picture, QPointF pivot) {
    const double d = picture.angleRad / kPi * 180.0 - 180.0;
    const double back = picture.evenBeat ? -kTailDegrees : kTailDegrees;
    const double e = d + kTailDegrees;
    const double b1 = (e + 90.0) * kRadPerDegree;
    const double b2 = (e - 20.0) * kRadPerDegree;
    const double reach = kSwingRadius + kBallRadius;

    TailShape tail;
    tail.pivot = pivot;
    tail.innerRadius = kSwingRadius - kBallRadius;
    tail.outerRadius = reach;
    tail.fromDeg = std::min(d, d + back);
    tail.toDeg = std::max(d, d + back);
    tail.fadeStart = QPointF(picture.endPoint.x() + reach * std::sin(b1),
                             picture.endPoint.y() - reach * std::cos(b1));
    tail.fadeEnd = QPointF(tail.fadeStart.x() + kTailGradientReach * reach * std::sin(b2),
                           tail.fadeStart.y() - kTailGradientReach * reach * std::cos(b2));
    return tail;
}

QPointF Pivot(QSize panel) { return QPointF(panel.width() / 2, panel.height() - kBottomMargin); }

QRect DiscBounds(QPointF centre) {
    return CircleBox(centre, kBallRadius).toAlignedRect().adjusted(-kEdgePx, -kEdgePx, kEdgePx, kEdgePx);
}

}  // namespace

namespace {

// Where the ball is in its beats: the beat it swings in and the time spent in it. Stopped, it
// stands at the end of the first beat (x = 1), however long ago that playback started.
HeardBeatPosition PositionOf(const BeatMoment& moment, uint32_t elapsedMs) {
    if (moment.playing) return HeardBeatAt(moment.beat, elapsedMs);
    return {1, static_cast<double>(elapsedMs) - moment.beat.PeriodMs()};
}

bool NeverPlayed(const BeatMoment& moment) { return !moment.playing && moment.startMs == 0; }

}  // namespace

BeatPicture ComputeBeatPicture(const BeatMoment& moment, QSize panel, BallMotion motion) {
    BeatPicture picture;
    const double periodMs = moment.beat.PeriodMs();
    // A tick count that wrapped since the start still counts forwards; a start that is still to
    // be heard holds the ball at the accent.
    const uint32_t elapsedMs = TicksSince(moment.startMs, moment.nowMs);
    const HeardBeatPosition position = PositionOf(moment, elapsedMs);
    const double f = periodMs > 0.0 && moment.playing ? position.msIntoBeat / periodMs : 0.0;
    picture.evenBeat = position.beat % 2 == 0;
    picture.angleRad = picture.evenBeat ? kPi * f : kPi - kPi * f;
    if (motion == BallMotion::kStill) {
        picture.angleRad = picture.evenBeat ? kPi : 0.0;
        picture.tail = false;
    }

    const int halfWidth = panel.width() / 2;
    const int pivotY = panel.height() - kBottomMargin;
    picture.ballCentre = QPointF(halfWidth - kSwingRadius * std::cos(picture.angleRad),
                                 panel.height() - kSwingRadius * std::sin(picture.angleRad) -
                                     kBottomMargin);
    picture.endPoint = QPoint(picture.evenBeat ? halfWidth + kSwingRadius : halfWidth - kSwingRadius,
                              pivotY);

    // A display that never played has nothing recent to show: treat it as long stopped.
    picture.arrival = NeverPlayed(moment) || position.msIntoBeat > periodMs - kArrivalMs;
    picture.dimmed = moment.playing && moment.dimmed;
    return picture;
}

std::optional<uint32_t> MsUntilNextTurn(const BeatMoment& moment) {
    if (NeverPlayed(moment) || !moment.beat.IsKnown()) return std::nullopt;
    const uint32_t elapsedMs = TicksSince(moment.startMs, moment.nowMs);
    if (moment.playing && elapsedMs == 0 && moment.nowMs != moment.startMs) {
        return moment.startMs - moment.nowMs;  // the first beat is still to be heard
    }
    const HeardBeatPosition position = PositionOf(moment, elapsedMs);
    const double arrivalAfterMs = moment.beat.PeriodMs() - kArrivalMs;
    // The red ball shows from the first millisecond past arrivalAfterMs, the next beat from
    // its first millisecond.
    if (position.msIntoBeat <= arrivalAfterMs) {
        return static_cast<uint32_t>(std::floor(arrivalAfterMs - position.msIntoBeat)) + 1;
    }
    if (!moment.playing) return std::nullopt;  // at rest for good
    const uint64_t nextMs = FirstMsOfBeat(moment.beat, position.beat + 1);
    return static_cast<uint32_t>(std::max<uint64_t>(1, nextMs - elapsedMs));
}

bool BallIsMoving(const BeatMoment& moment, const BeatPicture& picture) {
    const bool started = TicksSince(moment.startMs, moment.nowMs) > 0 || moment.nowMs == moment.startMs;
    return moment.playing && started && picture.tail && !picture.arrival;
}

bool SameBeatPicture(const BeatPicture& a, const BeatPicture& b) {
    if (a.arrival != b.arrival || a.endPoint != b.endPoint || a.dimmed != b.dimmed) return false;
    // At rest nothing moves; on the way, a ball within a tenth of a pixel has not moved.
    return a.arrival || (a.evenBeat == b.evenBeat && a.tail == b.tail &&
                         std::abs(a.ballCentre.x() - b.ballCentre.x()) < 0.1 &&
                         std::abs(a.ballCentre.y() - b.ballCentre.y()) < 0.1);
}

QRect BeatPictureBounds(const BeatPicture& picture, QSize panel) {
    if (picture.arrival) return DiscBounds(picture.endPoint);
    if (!picture.tail) return DiscBounds(picture.ballCentre);
    const QRect band = TailShapeBounds(TailOf(picture, Pivot(panel))).toAlignedRect();
    return DiscBounds(picture.ballCentre) | band.adjusted(-kEdgePx, -kEdgePx, kEdgePx, kEdgePx);
}

void PaintBeatPicture(QPainter& painter, const BeatPicture& picture, QSize panel,
                      const BallSprites& balls, TailPainter& tails) {
    if (picture.dimmed) {
        constexpr qreal kDimOpacity = 0.3;
        painter.save();
        painter.setOpacity(kDimOpacity);
        BeatPicture bright = picture;
        bright.dimmed = false;
        PaintBeatPicture(painter, bright, panel, balls, tails);
        painter.restore();
        return;
    }
    if (picture.arrival) {
        balls.Draw(painter, picture.endPoint, BallSprites::Ball::kArrival);
        return;
    }
    if (picture.tail) tails.Draw(painter, TailOf(picture, Pivot(panel)));
    balls.Draw(painter, picture.ballCentre, BallSprites::Ball::kSwinging);
}

QImage RenderBeatFrame(const BeatMoment& moment, QSize panel, qreal scale, BallMotion motion) {
    QImage frame(panel * scale, QImage::Format_RGB32);
    frame.setDevicePixelRatio(scale);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    TailPainter tails(scale);
    PaintBeatPicture(painter, ComputeBeatPicture(moment, panel, motion), panel, BallSprites(scale), tails);
    return frame;
}

}  // namespace tactivo
