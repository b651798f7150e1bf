#include "ui/frontpanel/tail_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/frontpanel/beat_picture.h"

namespace tactivo {
namespace {

// Tails as the beat display makes them: 40 degrees of the ring around the pivot, at places
// along the swing, with the fade's ends where the swing's end point puts them.
TailShape Tail(double fromDeg, QPointF fadeStart, QPointF fadeEnd) {
    TailShape tail;
    tail.pivot = QPointF(100, 100);
    tail.innerRadius = kSwingRadius - kBallRadius;
    tail.outerRadius = kSwingRadius + kBallRadius;
    tail.fromDeg = fromDeg;
    tail.toDeg = fromDeg + 40;
    tail.fadeStart = fadeStart;
    tail.fadeEnd = fadeEnd;
    return tail;
}

const TailShape kTails[] = {
    Tail(-220, {105, 47}, {80, 80}),     // just set off from the left end
    Tail(-135, {120, 50}, {95, 70}),     // past the top
    Tail(-60.5, {150, 95}, {130, 60}),   // nearly at the right end
    Tail(-20.25, {60, 140}, {70, 100}),  // a tail that crosses the horizontal axis
};

// Qt's own antialiased fill of the same band and fade: what the tail painter must look like.
QPainterPath Band(const TailShape& tail) {
    const auto box = [&](double r) {
        return QRectF(tail.pivot.x() - r, tail.pivot.y() - r, 2 * r, 2 * r);
    };
    QPainterPath band;
    band.arcMoveTo(box(tail.outerRadius), -tail.fromDeg);
    band.arcTo(box(tail.outerRadius), -tail.fromDeg, -(tail.toDeg - tail.fromDeg));
    band.arcTo(box(tail.innerRadius), -tail.toDeg, tail.toDeg - tail.fromDeg);
    band.closeSubpath();
    return band;
}

QImage Black(qreal scale) {
    QImage image(QSize(200, 200) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    return image;
}

QImage DrawnByQt(const TailShape& tail, qreal scale) {
    QImage image = Black(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(tail.fadeStart, tail.fadeEnd);
    fade.setColorAt(0.0, QColor(0, 150, 0));
    fade.setColorAt(1.0, QColor(0, 150, 0, 0));
    fade.setSpread(QGradient::ReflectSpread);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fade);
    painter.drawPath(Band(tail));
    return image;
}

QImage DrawnByTailPainter(const TailShape& tail, qreal scale) {
    QImage image = Black(scale);
    QPainter painter(&image);
    TailPainter(scale).Draw(painter, tail);
    return image;
}

TEST(TailPainter, BoundsAreThoseOfTheBand) {
    for (const TailShape& tail : kTails) {
        const QRectF expected = Band(tail).boundingRect();
        const QRectF bounds = TailShapeBounds(tail);
        EXPECT_NEAR(bounds.left(), expected.left(), 0.05) << tail.fromDeg;
        EXPECT_NEAR(bounds.top(), expected.top(), 0.05) << tail.fromDeg;
        EXPECT_NEAR(bounds.right(), expected.right(), 0.05) << tail.fromDeg;
        EXPECT_NEAR(bounds.bottom(), expected.bottom(), 0.05) << tail.fromDeg;
    }
}

// Inside the band the fade matches Qt's to a level or two; along the band's antialiased edge
// the two ways of measuring coverage differ a little more.
TEST(TailPainter, LandsOnThePixelsThatQtsFillGives) {
    for (const qreal scale : {1.0, 2.0}) {
        for (const TailShape& tail : kTails) {
            const QImage expected = DrawnByQt(tail, scale);
            const QImage painted = DrawnByTailPainter(tail, scale);
            int worst = 0;
            long total = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb a = expected.pixel(x, y), b = painted.pixel(x, y);
                    EXPECT_EQ(qRed(b), 0);
                    EXPECT_EQ(qBlue(b), 0);
                    const int difference = std::abs(qGreen(a) - qGreen(b));
                    worst = std::max(worst, difference);
                    total += difference;
                }
            }
            EXPECT_LE(worst, 24) << "scale " << scale << ", tail from " << tail.fromDeg;
            long green = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) green += qGreen(expected.pixel(x, y));
            }
            ASSERT_GT(green, 0);
            EXPECT_LT(static_cast<double>(total) / green, 0.015) << "scale " << scale << ", tail from " << tail.fromDeg;
        }
    }
}

}  // namespace
}  // namespace tactivo
