#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

class QPainter;

namespace tactivo {

// The tail behind the swinging ball: the part of the ring between two radii that lies between
// two angles, filled with a linear fade that repeats mirrored beyond its ends.
struct TailShape {
    QPointF pivot;          // centre of the ring
    double innerRadius = 0;
    double outerRadius = 0;
    double fromDeg = 0;     // clockwise on screen from the positive x axis; fromDeg < toDeg
    double toDeg = 0;
    QPointF fadeStart;      // opaque here
    QPointF fadeEnd;        // transparent here
};

// The pixels the shape covers (device-independent), not counting its antialiased edge.
QRectF TailShapeBounds(const TailShape& shape);

// Fills tails pixel by pixel into an image of its own and copies that in one go: far cheaper
// than Qt filling the path, which hands a fill of many spans to its thread pool. Made once per
// screen scale; its image is reused for every tail.
class TailPainter {
public:
    explicit TailPainter(qreal scale = 1.0);

    qreal Scale() const { return scale_; }
    void Draw(QPainter& painter, const TailShape& shape);

private:
    qreal scale_;
    QImage pixels_;  // premultiplied; big enough for any tail at this scale
};

}  // namespace tactivo
