/*
 * Pre-renders both balls at sixteen sub-pixel offsets each, then draws by picking the nearest
 * offset and copying that image. The constructor and Draw share one layout: the disc's centre lies
 * rim plus radius plus offset from the sprite's corner, and the index is row times kPhases plus
 * column. Changing either in one place shifts the ball.
 */
#include "ui/frontpanel/ball_sprites.h"

#include <QColor>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "ui/frontpanel/beat_picture.h"

namespace tactivo {
namespace {

const QColor kBallCentre(0, 150, 0);
const QColor kBallEdge(0, 200, 0);
const QColor kArrivalCentre(150, 0, 0);
const QColor kArrivalEdge(255, 0, 0);

// One pixel of room around the disc for its antialiased rim.
constexpr int kRimPx = 1;

QImage DrawSprite(int sizePx, qreal scale, QPointF centrePx, const QColor& inner,
                  const QColor& outer) {
    QImage sprite(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // The painter is scaled, so the pixel centre is divided back; the radius is already in
    // unscaled units.
    const QPointF centre = centrePx / scale;
    QRadialGradient gradient(centre, kBallRadius);
    gradient.setColorAt(0.0, inner);
    gradient.setColorAt(1.0, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, kBallRadius, kBallRadius);
    painter.end();
    // Set after painting: a painter opened on an image with this ratio would apply the scale a
    // second time.
    sprite.setDevicePixelRatio(scale);
    return sprite;
}

}  // namespace

BallSprites::BallSprites(qreal scale)
    : scale_(scale),
      sizePx_(static_cast<int>(std::ceil(2 * kBallRadius * scale)) + 2 * kRimPx + 1) {
    const double radiusPx = kBallRadius * scale;
    for (int py = 0; py < kPhases; ++py) {
        for (int px = 0; px < kPhases; ++px) {
            const QPointF centrePx(kRimPx + radiusPx + static_cast<double>(px) / kPhases,
                                   kRimPx + radiusPx + static_cast<double>(py) / kPhases);
            const std::size_t index = static_cast<std::size_t>(py * kPhases + px);
            swinging_[index] = DrawSprite(sizePx_, scale, centrePx, kBallCentre, kBallEdge);
            arrival_[index] = DrawSprite(sizePx_, scale, centrePx, kArrivalCentre, kArrivalEdge);
        }
    }
}

void BallSprites::Draw(QPainter& painter, QPointF centre, Ball ball) const {
    // Where the sprite's own centre sits for offset 0, and the quarter pixels beyond it.
    const double radiusPx = kBallRadius * scale_;
    const double left = centre.x() * scale_ - radiusPx - kRimPx;
    const double top = centre.y() * scale_ - radiusPx - kRimPx;
    // Rounding before the split lets a quarter carry over: 10.9 gives 44 quarters, so origin 11
    // and phase 0. Floor keeps the phase at 0 to 3 for negatives too: -0.3 gives -1 quarter, so
    // origin -1 and phase 3.
    const double quarterX = std::round(left * kPhases);
    const double quarterY = std::round(top * kPhases);
    const double originX = std::floor(quarterX / kPhases);
    const double originY = std::floor(quarterY / kPhases);
    const int px = static_cast<int>(quarterX - originX * kPhases);
    const int py = static_cast<int>(quarterY - originY * kPhases);
    const Set& set = ball == Ball::kSwinging ? swinging_ : arrival_;
    // The origin is a whole device pixel, converted back to the painter's units.
    painter.drawImage(QPointF(originX / scale_, originY / scale_),
                      set[static_cast<std::size_t>(py * kPhases + px)]);
}

}  // namespace tactivo
