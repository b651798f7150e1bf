#include "ui/frontpanel/tail_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/frontpanel/beat_picture.h"

namespace tactivo {
namespace {

constexpr int kTailGreen = 150;
// Room around the shape for its antialiased edge, in device pixels.
constexpr int kEdgePx = 1;

// Distances and places in the fade in 16.16 fixed point; coverages as parts of kUnit.
constexpr int kFixedBits = 16;
constexpr std::int64_t kFixedOne = std::int64_t{1} << kFixedBits;
constexpr int kUnitBits = 8;
constexpr int kUnit = 1 << kUnitBits;

std::int64_t Fixed(double value) { return std::llround(value * kFixedOne); }

// How much of a pixel lies inside a straight edge, from the distance of its centre to the edge
// plus half a pixel (fixed point): an edge through the pixel covers it in proportion.
int Unit(std::int64_t distancePlusHalf) {
    return static_cast<int>(std::clamp<std::int64_t>(distancePlusHalf, 0, kFixedOne) >> (kFixedBits - kUnitBits));
}

// The ring's two rims: a pixel well between them is covered, one well outside is not, and only
// those near a rim need their distance from the pivot.
struct Rims {
    Rims(double inner, double outer)
        : inner_(inner), outer_(outer),
          emptyInsideSq_((inner - 0.5) * (inner - 0.5)), fullFromSq_((inner + 0.5) * (inner + 0.5)),
          fullToSq_((outer - 0.5) * (outer - 0.5)), emptyOutsideSq_((outer + 0.5) * (outer + 0.5)) {}

    int Cover(double distanceSq) const {
        if (distanceSq <= emptyInsideSq_ || distanceSq >= emptyOutsideSq_) return 0;
        if (distanceSq >= fullFromSq_ && distanceSq <= fullToSq_) return kUnit;
        const double distance = std::sqrt(distanceSq);
        const double inside = std::min(distance - inner_, outer_ - distance) + 0.5;
        return static_cast<int>(std::clamp(inside, 0.0, 1.0) * kUnit);
    }

    double inner_, outer_;
    double emptyInsideSq_, fullFromSq_, fullToSq_, emptyOutsideSq_;
};

QPointF Ray(double degrees) {
    return QPointF(std::cos(degrees * kRadPerDegree), std::sin(degrees * kRadPerDegree));
}

}  // namespace

QRectF TailShapeBounds(const TailShape& shape) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    const auto take = [&](double degrees, double radius) {
        const QPointF p = shape.pivot + radius * Ray(degrees);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    for (const double degrees : {shape.fromDeg, shape.toDeg}) {
        take(degrees, shape.innerRadius);
        take(degrees, shape.outerRadius);
    }
    // The outer rim bulges furthest where it crosses an axis.
    for (double axis = std::ceil(shape.fromDeg / 90.0) * 90.0; axis < shape.toDeg; axis += 90.0) {
        take(axis, shape.outerRadius);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

TailPainter::TailPainter(qreal scale) : scale_(scale) {
    // A tail never reaches further from its pivot than the outer radius.
    const int side = static_cast<int>(std::ceil(2 * (kSwingRadius + kBallRadius) * scale)) + 2 * kEdgePx + 2;
    pixels_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
}

void TailPainter::Draw(QPainter& painter, const TailShape& shape) {
    const double s = scale_;
    const QRectF bounds = TailShapeBounds(shape);
    const int x0 = static_cast<int>(std::floor(bounds.left() * s)) - kEdgePx;
    const int y0 = static_cast<int>(std::floor(bounds.top() * s)) - kEdgePx;
    const int width = std::min(static_cast<int>(std::ceil(bounds.right() * s)) + kEdgePx - x0 + 1,
                               pixels_.width());
    const int height = std::min(static_cast<int>(std::ceil(bounds.bottom() * s)) + kEdgePx - y0 + 1,
                                pixels_.height());
    if (width <= 0 || height <= 0) return;

    // Everything in device pixels, relative to the pivot. Along a row the distances to the two
    // rays and the place in the fade change by a constant step, so they are stepped in fixed
    // point; only near the rims does a pixel need its distance from the pivot.
    const double px = shape.pivot.x() * s, py = shape.pivot.y() * s;
    const double inner = shape.innerRadius * s, outer = shape.outerRadius * s;
    const QPointF from = Ray(shape.fromDeg), to = Ray(shape.toDeg);
    const double fx = shape.fadeStart.x() * s, fy = shape.fadeStart.y() * s;
    const double gx = shape.fadeEnd.x() * s - fx, gy = shape.fadeEnd.y() * s - fy;
    const double fadeLengthSq = std::max(gx * gx + gy * gy, 1e-9);
    const double fadeStep = gx / fadeLengthSq;
    const double outerSq = (outer + 0.5) * (outer + 0.5);
    const Rims rims{inner, outer};
    const double vx0 = x0 + 0.5 - px;

    for (int row = 0; row < height; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(pixels_.scanLine(row));
        std::fill(line, line + width, 0u);
        const double vy = y0 + row + 0.5 - py;
        if (vy * vy >= outerSq) continue;
        // The columns within the outer rim and on the inner side of both rays (each distance
        // falls or grows steadily along the row), with a pixel to spare for rounding.
        const double reach = std::sqrt(outerSq - vy * vy);
        double low = std::max(0.0, -reach - vx0);
        double high = std::min(width - 1.0, reach - vx0);
        const double afterFromAt0 = from.x() * vy - from.y() * vx0;  // inside the ray at fromDeg
        const double beforeToAt0 = vx0 * to.y() - vy * to.x();        // inside the one at toDeg
        const auto keepAbove = [&](double at0, double step) {  // at0 + step * column > -0.5
            if (step > 0) low = std::max(low, (-0.5 - at0) / step);
            else if (step < 0) high = std::min(high, (-0.5 - at0) / step);
            else if (at0 <= -0.5) high = -1.0;
        };
        keepAbove(afterFromAt0, -from.y());
        keepAbove(beforeToAt0, to.y());
        if (high < low) continue;
        const int first = std::max(0, static_cast<int>(low) - 1);
        const int last = std::min(width - 1, static_cast<int>(high) + 1);

        double vx = vx0 + first;
        std::int64_t afterFrom = Fixed(afterFromAt0 - from.y() * first + 0.5);
        std::int64_t beforeTo = Fixed(beforeToAt0 + to.y() * first + 0.5);
        std::int64_t fade = Fixed(((vx + px - fx) * gx + (vy + py - fy) * gy) / fadeLengthSq);
        const std::int64_t afterFromStep = Fixed(-from.y()), beforeToStep = Fixed(to.y());
        const std::int64_t fadeFixedStep = Fixed(fadeStep);
        for (int column = first; column <= last; ++column) {
            const int edges = Unit(afterFrom) * Unit(beforeTo) >> kUnitBits;
            if (edges > 0) {
                const int cover = edges * rims.Cover(vx * vx + vy * vy) >> kUnitBits;
                // The fade repeats every two of its lengths, mirrored: 1 at its start, 0 at its end.
                const std::int64_t phase = (fade < 0 ? -fade : fade) & (2 * kFixedOne - 1);
                const int opacity = static_cast<int>((phase > kFixedOne ? phase - kFixedOne : kFixedOne - phase) >>
                                                     (kFixedBits - kUnitBits));
                const int alpha = cover * opacity >> kUnitBits;
                line[column] = qRgba(0, (kTailGreen * alpha + kUnit / 2) >> kUnitBits, 0,
                                     (255 * alpha + kUnit / 2) >> kUnitBits);
            }
            vx += 1.0;
            afterFrom += afterFromStep;
            beforeTo += beforeToStep;
            fade += fadeFixedStep;
        }
    }
    painter.drawImage(QRectF(x0 / s, y0 / s, width / s, height / s), pixels_,
                      QRectF(0, 0, width, height));
}

}  // namespace tactivo
