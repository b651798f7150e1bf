/*
 * Draws the toolbar icons and the program's mark as shapes in code. PaintedIcon does the shared
 * work: it prepares transparent pixmaps at normal and double density and gives a drawing function
 * a painter that counts in logical pixels. The toolbar icons pass it a lambda for a 24-pixel box,
 * while ProgramIcon passes PaintProgramMark for a range of sizes.
 */
#include "ui/framework/framework_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tactivo {

namespace {
const QColor kInk(58, 74, 92);
const QColor kAccent(76, 140, 74);
const QColor kAccentDark(52, 104, 50);
constexpr int kToolbarIcon = 24;
}  // namespace

QIcon PaintedIcon(int size, const IconPainter& paint) {
    QIcon icon;
    // Size 24 gives pixmaps of 24 and 48 device pixels. As the ratio is set before painting
    // starts, both are drawn with the same coordinates, 0 to 24.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ShareIcon() {
    return PaintedIcon(kToolbarIcon, [](QPainter& p, const QRectF& b) {
        const QPointF a(b.left() + 6, b.center().y()), c(b.right() - 6, b.top() + 6),
            d(b.right() - 6, b.bottom() - 6);
        p.setPen(QPen(kInk, 1.8));
        p.drawLine(a, c);
        p.drawLine(a, d);
        // The dots come after the lines to cover their ends; they sit at (6, 12), (18, 6) and (18,
        // 18).
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        for (const QPointF& dot : {a, c, d}) p.drawEllipse(dot, 3.6, 3.6);
    });
}

QIcon SuiteIcon() {
    return PaintedIcon(kToolbarIcon, [](QPainter& p, const QRectF& b) {
        const qreal s = 8.5, gap = 2.5;
        // Centres the four squares as one block: 12 - 8.5 - 1.25 = 2.25, so they span 2.25 to
        // 21.75 both ways.
        const qreal x0 = b.center().x() - s - gap / 2, y0 = b.center().y() - s - gap / 2;
        const QColor colours[] = {kAccent, QColor(66, 122, 190), QColor(222, 150, 48), QColor(190, 70, 90)};
        int i = 0;
        p.setPen(Qt::NoPen);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                p.setBrush(colours[i++]);
                p.drawRoundedRect(QRectF(x0 + col * (s + gap), y0 + row * (s + gap), s, s), 2, 2);
            }
        }
    });
}

QIcon HelpIcon() {
    return PaintedIcon(kToolbarIcon, [](QPainter& p, const QRectF& b) {
        const QRectF circle = b.adjusted(2.5, 2.5, -2.5, -2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(66, 122, 190));
        p.drawEllipse(circle);
        QFont font = p.font();
        font.setBold(true);
        // A size in pixels ignores the screen's DPI, so the mark keeps fitting its 19-pixel
        // circle.
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
    });
}

QIcon MoreIcon() {
    return PaintedIcon(kToolbarIcon, [](QPainter& p, const QRectF& b) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(b.center().x() + i * 6.5, b.center().y()), 2.3, 2.3);
    });
}

void PaintProgramMark(QPainter& p, const QRectF& b) {
    // A metronome: a tapered body, its pendulum tilted to one side, a weight on the rod.
    const qreal w = b.width(), h = b.height();
    QPainterPath body;
    body.moveTo(b.left() + w * 0.36, b.top() + h * 0.08);
    body.lineTo(b.left() + w * 0.64, b.top() + h * 0.08);
    body.lineTo(b.left() + w * 0.86, b.top() + h * 0.92);
    body.lineTo(b.left() + w * 0.14, b.top() + h * 0.92);
    body.closeSubpath();
    QLinearGradient fill(b.topLeft(), b.bottomRight());
    fill.setColorAt(0, kAccent.lighter(115));
    fill.setColorAt(1, kAccentDark);
    // The minimum keeps the outline visible in small icons: at width 16, w / 32 would be 0.5 and 1
    // is used; at 128 it is 4.
    p.setPen(QPen(kAccentDark.darker(130), std::max(1.0, w / 32)));
    p.setBrush(fill);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 248, 240));
    p.drawRect(QRectF(b.left() + w * 0.22, b.top() + h * 0.70, w * 0.56, h * 0.14));
    const QPointF pivot(b.left() + w * 0.5, b.top() + h * 0.76);
    const QPointF tip(b.left() + w * 0.70, b.top() + h * 0.16);
    p.setPen(QPen(QColor(250, 248, 240), std::max(1.2, w / 14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 248, 240));
    // Placed along the line from pivot to tip, so the weight stays on the rod if either end is
    // moved.
    const QPointF weight = pivot + (tip - pivot) * 0.62;
    p.drawRoundedRect(QRectF(weight.x() - w * 0.08, weight.y() - h * 0.05, w * 0.16, h * 0.10), w * 0.03, w * 0.03);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        // Painted separately for each size instead of scaled, so that the minimum line widths take
        // effect in the small ones.
        icon.addPixmap(PaintedIcon(size, PaintProgramMark).pixmap(size, size));
    }
    return icon;
}

}  // namespace tactivo
