/*
 * Draws one beat of the bar as a dot or ring and describes it in words for tooltips and screen
 * readers. SetMark is the one place where the mark changes, so picture and texts stay in step; a
 * click by itself leaves the mark alone.
 */
#include "ui/practice/beat_button.h"
#include "ui/framework/qt_text.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tactivo {

namespace {

constexpr int kSide = 26;

// Upper and lower case differ here, and any other character counts as silent.
QString MarkName(QChar mark) {
    if (mark == QLatin1Char('X')) return Tr("BeatButton", "accent");
    if (mark == QLatin1Char('x')) return Tr("BeatButton", "beat");
    return Tr("BeatButton", "silent");
}

}  // namespace

BeatButton::BeatButton(int beat, QWidget* parent) : QAbstractButton(parent), beat_(beat) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Sets the texts for the initial mark, which the member's initializer alone would leave empty.
    SetMark(mark_);
}

void BeatButton::SetMark(QChar mark) {
    mark_ = mark;
    // beat_ counts from 0 and the text from 1: beat 0 with mark X reads "Beat 1: accent".
    const QString text = Tr("BeatButton", "Beat %1: %2").arg(beat_ + 1).arg(MarkName(mark));
    setAccessibleName(text);
    setToolTip(Tr("BeatButton", "Beat %1: %2 (click for the next mark)").arg(beat_ + 1).arg(MarkName(mark)));
    setAccessibleDescription(toolTip());
    update();
}

QSize BeatButton::sizeHint() const { return {kSide, kSide}; }

void BeatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPointF centre = area.center();
    // At the preferred 26 pixels the area is 24 wide, so full is 11; the large dot gets a radius
    // of 9.35, the small dot and the ring 4.95.
    const qreal full = std::min(area.width(), area.height()) / 2 - 1;
    const QColor ink = isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText);
    p.setPen(QPen(ink, 1.5));
    if (mark_ == QLatin1Char('X')) {
        p.setBrush(ink);
        p.drawEllipse(centre, full * 0.85, full * 0.85);
    } else if (mark_ == QLatin1Char('x')) {
        p.setBrush(ink);
        p.drawEllipse(centre, full * 0.45, full * 0.45);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, full * 0.45, full * 0.45);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

}  // namespace tactivo
