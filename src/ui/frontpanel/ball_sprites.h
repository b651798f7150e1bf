#pragma once

#include <QImage>
#include <QPointF>
#include <array>

class QPainter;

namespace tactivo {

// The green swinging ball and the red arrival ball, drawn once per screen scale, each at a few
// sub-pixel offsets: a repaint copies a small image instead of filling a radial gradient, and
// the copy lands on the same pixels that drawing the gradient there would have given.
class BallSprites {
public:
    enum class Ball { kSwinging, kArrival };

    explicit BallSprites(qreal scale = 1.0);

    qreal Scale() const { return scale_; }
    // Draws the ball centred on `centre` (device-independent pixels) at the sprites' scale.
    void Draw(QPainter& painter, QPointF centre, Ball ball) const;

private:
    // Offsets per axis, in quarters of a device pixel.
    static constexpr int kPhases = 4;
    using Set = std::array<QImage, kPhases * kPhases>;

    qreal scale_;
    int sizePx_;  // each sprite is square, in device pixels
    Set swinging_;
    Set arrival_;
};

}  // namespace tactivo
