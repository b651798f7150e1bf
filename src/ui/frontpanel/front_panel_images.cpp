/*
 * Draws the icons of the tool bar and the Play/Stop button with painter calls instead of loading
 * bitmaps. FrontPanelIcon picks a drawing function and a canvas size for an image id, MakeIcon
 * runs that drawing once per screen scale, and Render prepares the transparent pixmap and the
 * coordinate system. The drawing functions therefore work in canvas units and know nothing of
 * pixels. No icon is cached, so each request draws it anew.
 */
#include "ui/frontpanel/front_panel_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace tactivo {
namespace {

using Drawing = std::function<void(QPainter&)>;

// Equal to the 40 x 20 canvas of both button drawings, so these are drawn without stretching.
constexpr QSize kPlayStopImageSize{40, 20};

// Draws on a 24 x 24 canvas (or the given one) scaled to the pixmap.
QPixmap Render(QSize size, qreal scale, QSizeF canvas, const Drawing& draw) {
    // The pixmap is allocated in device pixels, 44 x 48 for a 22 x 24 icon at scale 2. The device
    // pixel ratio then lets the painter go on counting in 22 x 24 units.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap has undefined contents; without this the icon's background would be garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each axis has its own factor: a 24 x 24 canvas on a 22 x 24 icon shrinks x to about 0.92 and
    // leaves y at 1, so drawings come out slightly narrower.
    painter.scale(size.width() / canvas.width(), size.height() / canvas.height());
    draw(painter);
    return pixmap;
}

// Holds a pixmap for scale 1 and one for scale 2, from which Qt picks the one that suits the
// screen.
QIcon MakeIcon(QSize size, QSizeF canvas, const Drawing& draw) {
    QIcon icon;
    for (qreal scale : {1.0, 2.0}) icon.addPixmap(Render(size, scale, canvas, draw));
    return icon;
}

// The width is in canvas units and is scaled along with the drawing.
QPen Outline(const QColor& colour, qreal width = 1.2) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Painted from back to front: the body with its cut corner, the shutter and its slot, then the
// label with two lines of writing. Later shapes cover earlier ones, so the order matters.
void DrawDisk(QPainter& p) {
    QLinearGradient body(0, 3, 0, 21);
    body.setColorAt(0, QColor(86, 128, 196));
    body.setColorAt(1, QColor(40, 74, 140));
    QPainterPath shape;
    shape.moveTo(3.5, 3.5);
    shape.lineTo(17.5, 3.5);
    shape.lineTo(20.5, 6.5);
    shape.lineTo(20.5, 20.5);
    shape.lineTo(3.5, 20.5);
    shape.closeSubpath();
    p.setPen(Outline(QColor(28, 48, 92)));
    p.setBrush(body);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 240, 248));
    p.drawRect(QRectF(7, 3.8, 9, 5.5));
    p.setBrush(QColor(40, 74, 140));
    p.drawRect(QRectF(12.5, 4.6, 2, 3.8));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(6, 12.5, 12, 7.5), 1, 1);
    p.setPen(Outline(QColor(150, 160, 180), 0.8));
    for (qreal y : {14.8, 17.2}) p.drawLine(QPointF(7.8, y), QPointF(16.2, y));
}

// The back goes first so that the front flap overlaps it. The flap reuses the back's pen and
// changes only the brush.
void DrawFolder(QPainter& p) {
    QPainterPath back;
    back.moveTo(2.5, 6.5);
    back.lineTo(9, 6.5);
    back.lineTo(11, 8.5);
    back.lineTo(19.5, 8.5);
    back.lineTo(19.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.setPen(Outline(QColor(150, 105, 20)));
    p.setBrush(QColor(230, 180, 70));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(5.5, 11.5);
    front.lineTo(22, 11.5);
    front.lineTo(19.5, 19.5);
    front.closeSubpath();
    QLinearGradient fill(0, 11, 0, 20);
    fill.setColorAt(0, QColor(255, 222, 130));
    fill.setColorAt(1, QColor(240, 190, 80));
    p.setBrush(fill);
    p.drawPath(front);
}

void DrawSliders(QPainter& p) {
    const qreal xs[] = {6, 12, 18};
    const qreal knobs[] = {15, 8, 12.5};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Outline(QColor(90, 90, 100), 1.6));
        p.drawLine(QPointF(xs[i], 4), QPointF(xs[i], 20));
        // The gradient moves with its knob: for the knob at y 8 it runs from 6 to 10. A fixed
        // gradient would give knobs at different heights different colours.
        QLinearGradient knob(0, knobs[i] - 2, 0, knobs[i] + 2);
        knob.setColorAt(0, QColor(120, 190, 90));
        knob.setColorAt(1, QColor(50, 130, 40));
        p.setPen(Outline(QColor(30, 80, 25), 0.9));
        p.setBrush(knob);
        p.drawRoundedRect(QRectF(xs[i] - 3, knobs[i] - 2, 6, 4), 1.2, 1.2);
    }
}

void DrawNotes(QPainter& p) {
    const QColor ink(40, 60, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.save();
    for (QPointF head : {QPointF(7, 18), QPointF(17, 16)}) {
        // Saved and restored per head, since translate and rotate add up and the second head would
        // otherwise be placed relative to the first.
        p.save();
        p.translate(head);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), 3.2, 2.3);
        p.restore();
    }
    p.restore();
    p.setPen(Outline(ink, 1.5));
    // Each stem stands 2.8 right of its head's centre (7 and 17), inside the head's radius of 3.2,
    // so the two shapes join.
    p.drawLine(QPointF(9.8, 17), QPointF(9.8, 5.5));
    p.drawLine(QPointF(19.8, 15), QPointF(19.8, 3.5));
    p.setPen(Outline(ink, 2.6));
    p.drawLine(QPointF(9.8, 6), QPointF(19.8, 4));
}

void DrawPlay(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(15, 3);
    triangle.lineTo(28, 10);
    triangle.lineTo(15, 17);
    triangle.closeSubpath();
    QLinearGradient fill(0, 3, 0, 17);
    fill.setColorAt(0, QColor(90, 200, 80));
    fill.setColorAt(1, QColor(20, 130, 30));
    p.setPen(Outline(QColor(15, 90, 20), 1.0));
    p.setBrush(fill);
    p.drawPath(triangle);
}

void DrawStop(QPainter& p) {
    QLinearGradient fill(0, 4, 0, 16);
    fill.setColorAt(0, QColor(235, 90, 80));
    fill.setColorAt(1, QColor(170, 30, 30));
    p.setPen(Outline(QColor(120, 20, 20), 1.0));
    p.setBrush(fill);
    // Centred on the canvas: 14.5 + 5.5 is 20 and 4.5 + 5.5 is 10.
    p.drawRoundedRect(QRectF(14.5, 4.5, 11, 11), 1.5, 1.5);
}

// A bar of beats as the Practice window draws them: large, small and empty dots.
void DrawBeatRow(QPainter& p) {
    const QColor ink(40, 60, 120);
    const struct {
        qreal x;
        qreal radius;
        bool filled;
    } dots[] = {{4.5, 3.4, true}, {11, 2.2, true}, {17, 2.2, false}, {21.5, 1.6, true}};
    for (const auto& dot : dots) {
        p.setPen(Outline(ink, 1.0));
        // The empty dot needs NoBrush set explicitly, or it would be filled with the ink left from
        // the dot before.
        p.setBrush(dot.filled ? QBrush(ink) : QBrush(Qt::NoBrush));
        p.drawEllipse(QPointF(dot.x, 12), dot.radius, dot.radius);
    }
}

}  // namespace

QIcon FrontPanelIcon(int imageId) {
    switch (imageId) {
    case kSaveImage: return MakeIcon(kToolbarImageSize, {24, 24}, DrawDisk);
    case kLoadImage: return MakeIcon(kToolbarImageSize, {24, 24}, DrawFolder);
    case kOptionsImage: return MakeIcon(kToolbarImageSize, {24, 24}, DrawSliders);
    case kSoundsImage: return MakeIcon(kToolbarImageSize, {24, 24}, DrawNotes);
    case kPracticeImage: return MakeIcon(kToolbarImageSize, {24, 24}, DrawBeatRow);
    case kPlayImage: return MakeIcon(kPlayStopImageSize, {40, 20}, DrawPlay);
    case kStopImage: return MakeIcon(kPlayStopImageSize, {40, 20}, DrawStop);
    default: return {};
    }
}

}  // namespace tactivo
