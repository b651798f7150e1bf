#include "ui/frontpanel/beat_picture.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace tactivo {
namespace {

constexpr double kPi = 3.1415925;
constexpr double kRadPerDegree = 0.017453292;
constexpr double kTailDegrees = 40.0;
constexpr double kTailGradientReach = 0.7;

const QColor kBallCentre(0, 150, 0);
const QColor kBallEdge(0, 200, 0);
const QColor kTail(0, 150, 0);
const QColor kArrivalCentre(150, 0, 0);
const QColor kArrivalEdge(255, 0, 0);

void FillDisc(QPainter& painter, QPointF centre, const QColor& inner, const QColor& outer) {
    QRadialGradient gradient(centre, kBallRadius);
    gradient.setColorAt(0.0, inner);
    gradient.setColorAt(1.0, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, kBallRadius, kBallRadius);
}

QRectF CircleBox(QPointF centre, double radius) {
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// Angles below are clockwise degrees on screen (y down); Qt's arcs run counter-clockwise,
// hence the sign changes.
void PaintTail(QPainter& painter, const BeatPicture& picture, QPointF pivot) {
    const double d = picture.angleRad / kPi * 180.0 - 180.0;
    const double back = picture.evenBeat ? -kTailDegrees : kTailDegrees;
    const QRectF outer = CircleBox(pivot, kSwingRadius + kBallRadius);
    const QRectF inner = CircleBox(pivot, kSwingRadius - kBallRadius);

    QPainterPath band;
    band.arcMoveTo(outer, -d);
    band.arcTo(outer, -d, -back);
    band.arcTo(inner, -(d + back), back);
    band.closeSubpath();

    const double e = d + kTailDegrees;
    const double b1 = (e + 90.0) * kRadPerDegree;
    const double b2 = (e - 20.0) * kRadPerDegree;
    const double reach = kSwingRadius + kBallRadius;
    const QPointF p1(picture.endPoint.x() + reach * std::sin(b1),
                     picture.endPoint.y() - reach * std::cos(b1));
    const QPointF p2(p1.x() + kTailGradientReach * reach * std::sin(b2),
                     p1.y() - kTailGradientReach * reach * std::cos(b2));
    QLinearGradient fade(p1, p2);
    fade.setColorAt(0.0, kTail);
    fade.setColorAt(1.0, QColor(kTail.red(), kTail.green(), kTail.blue(), 0));
    fade.setSpread(QGradient::ReflectSpread);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fade);
    painter.drawPath(band);
}

}  // namespace

BeatPicture ComputeBeatPicture(const BeatMoment& moment, QSize panel) {
    BeatPicture picture;
    const int tempo = moment.tempo > 0 ? moment.tempo : 1;
    const double periodMs = 60000.0 / tempo;
    // Unsigned difference: a tick count that wrapped since the start still counts forwards.
    const uint32_t elapsedMs = moment.nowMs - moment.startMs;

    const double x = moment.playing ? elapsedMs / periodMs : 1.0;
    const double n = std::floor(x);
    const double f = x - n;
    picture.evenBeat = std::fmod(n, 2.0) == 0.0;
    picture.angleRad = picture.evenBeat ? kPi * f : kPi - kPi * f;

    const int halfWidth = panel.width() / 2;
    const int pivotY = panel.height() - kBottomMargin;
    picture.ballCentre = QPointF(halfWidth - kSwingRadius * std::cos(picture.angleRad),
                                 panel.height() - kSwingRadius * std::sin(picture.angleRad) -
                                     kBottomMargin);
    picture.endPoint = QPoint(picture.evenBeat ? halfWidth + kSwingRadius : halfWidth - kSwingRadius,
                              pivotY);

    // A display that never played has nothing recent to show: treat it as long stopped.
    const bool neverPlayed = !moment.playing && moment.startMs == 0;
    const double inBeatMs = static_cast<double>(elapsedMs) - n * periodMs;
    picture.arrival = neverPlayed || inBeatMs > periodMs - kArrivalMs;
    return picture;
}

void PaintBeatPicture(QPainter& painter, const BeatPicture& picture, QSize panel) {
    if (picture.arrival) {
        FillDisc(painter, picture.endPoint, kArrivalCentre, kArrivalEdge);
        return;
    }
    const QPointF pivot(panel.width() / 2, panel.height() - kBottomMargin);
    PaintTail(painter, picture, pivot);
    FillDisc(painter, picture.ballCentre, kBallCentre, kBallEdge);
}

QImage RenderBeatFrame(const BeatMoment& moment, QSize panel, qreal scale) {
    QImage frame(panel * scale, QImage::Format_RGB32);
    frame.setDevicePixelRatio(scale);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintBeatPicture(painter, ComputeBeatPicture(moment, panel), panel);
    return frame;
}

}  // namespace tactivo
