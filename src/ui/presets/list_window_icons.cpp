/*
 * Paints three toolbar pictures as vector shapes. Each function hands PaintedIcon a size and a
 * drawing callback, which receives a painter and the bounds to draw in. Shapes are layered from
 * back to front, so the order of the drawing calls matters.
 */
#include "ui/presets/list_window_icons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/framework/framework_icons.h"

namespace tactivo {

namespace {
constexpr int kIconSize = 24;

// Round caps and joins soften the stroke ends and corners, which shows most on the thick tick and
// cross.
QPen RoundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
}  // namespace

QIcon SelectRecordIcon() {
    // A green tick in a soft disc.
    return PaintedIcon(kIconSize, [](QPainter& p, const QRectF& b) {
        QRadialGradient disc(b.center(), b.width() / 2);
        disc.setColorAt(0, QColor(226, 242, 214));
        disc.setColorAt(1, QColor(176, 214, 150));
        p.setPen(RoundPen(QColor(76, 140, 74), 1.0));
        p.setBrush(disc);
        p.drawEllipse(b.adjusted(2, 2, -2, -2));
        QPainterPath tick;
        // The tick's points are fixed offsets from the top-left corner, so they do not scale with
        // the bounds as the disc does.
        tick.moveTo(b.left() + 7, b.top() + 12.5);
        tick.lineTo(b.left() + 10.5, b.top() + 16);
        tick.lineTo(b.left() + 17, b.top() + 8);
        // Without this the open tick path would be filled with the disc's gradient as well as
        // stroked.
        p.setBrush(Qt::NoBrush);
        p.setPen(RoundPen(QColor(44, 110, 42), 2.6));
        p.drawPath(tick);
    });
}

QIcon DeleteRecordIcon() {
    // A red cross.
    return PaintedIcon(kIconSize, [](QPainter& p, const QRectF& b) {
        const QRectF cross = b.adjusted(6, 6, -6, -6);
        // Both dark strokes come before both red ones, so no dark edge cuts across the red at the
        // crossing. The widths 5.0 and 3.2 leave a rim of 0.9 on each side.
        p.setPen(RoundPen(QColor(120, 24, 24), 5.0));
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
        p.setPen(RoundPen(QColor(214, 62, 52), 3.2));
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    });
}

QIcon EditRecordIcon() {
    // A pencil writing on a line.
    return PaintedIcon(kIconSize, [](QPainter& p, const QRectF& b) {
        p.save();
        // With the origin at the centre and the axes turned, the pencil can be described as if it
        // lay flat along the x axis, from -10.5 at the rubber to 9.5 at the tip.
        p.translate(b.center());
        p.rotate(-45);
        const QRectF shaft(-7.5, -2.6, 12, 5.2);
        QLinearGradient wood(0, shaft.top(), 0, shaft.bottom());
        wood.setColorAt(0, QColor(250, 204, 90));
        wood.setColorAt(1, QColor(222, 150, 48));
        p.setPen(RoundPen(QColor(120, 80, 20), 0.9));
        p.setBrush(wood);
        p.drawRect(shaft);
        p.setBrush(QColor(236, 140, 150));
        p.drawRoundedRect(QRectF(shaft.left() - 3, shaft.top(), 3, shaft.height()), 1, 1);
        QPainterPath tip;
        tip.moveTo(shaft.right(), shaft.top());
        tip.lineTo(shaft.right() + 5, 0);
        tip.lineTo(shaft.right(), shaft.bottom());
        tip.closeSubpath();
        p.setBrush(QColor(244, 224, 190));
        p.drawPath(tip);
        // The dot of lead is filled only; an outline would enlarge it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(58, 74, 92));
        p.drawEllipse(QPointF(shaft.right() + 4.2, 0), 0.9, 0.9);
        // Drops the rotation, so that the line below is drawn level and in the icon's own
        // coordinates.
        p.restore();
        p.setPen(RoundPen(QColor(58, 74, 92), 1.2));
        p.drawLine(QPointF(b.left() + 3, b.bottom() - 3), QPointF(b.left() + 11, b.bottom() - 3));
    });
}

}  // namespace tactivo
