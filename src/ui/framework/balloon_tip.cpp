#include "ui/framework/balloon_tip.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace tactivo {

namespace {
constexpr int kPointerHeight = 10;
constexpr int kPointerHalfWidth = 9;
constexpr int kPointerOffset = 22;  // from the bubble's left edge to the pointer
constexpr int kPadding = 9;
constexpr int kRadius = 6;
constexpr int kMaxTextWidth = 320;

// Only Wayland always composites. An X11 display without a compositing manager shows a
// see-through window's clear pixels as black, so the balloon is cut out with a mask there.
bool DisplayComposites() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
}  // namespace

LBalloonTip::LBalloonTip(QWidget* control, const QString& text)
    : QWidget(control ? control->window() : nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      text_(text), seeThrough_(DisplayComposites()) {
    if (seeThrough_) setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    if (control) anchor_ = AnchorFor(*control);
    lifetime_.setSingleShot(true);
    connect(&lifetime_, &QTimer::timeout, this, &LBalloonTip::Dismiss);
    lifetime_.start(kLifetimeMs);
    Place();
    // Watch from the next event on: the key or click that led to the tip must not close it.
    QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
}

LBalloonTip::~LBalloonTip() { qApp->removeEventFilter(this); }

QPoint LBalloonTip::AnchorFor(const QWidget& control) {
    return control.mapToGlobal(control.rect().center() + QPoint(0, 2));
}

void LBalloonTip::Dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    lifetime_.stop();
    close();
}

QRect LBalloonTip::BubbleRect() const {
    return rect().adjusted(0, kPointerHeight, -1, -1);
}

void LBalloonTip::Place() {
    ensurePolished();  // the tooltip font, before measuring
    const QFontMetrics metrics(font());
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 1000), Qt::TextWordWrap, text_);
    const QSize size(std::max(textRect.width() + 2 * kPadding + 2, 2 * kPointerOffset),
                     textRect.height() + 2 * kPadding + kPointerHeight + 1);
    resize(size);
    int left = anchor_.x() - kPointerOffset;
    if (const QScreen* screen = QGuiApplication::screenAt(anchor_)) {
        const QRect area = screen->availableGeometry();
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() - size.width()));
    }
    move(left, anchor_.y());
    if (seeThrough_) return;
    QBitmap shape(size);
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(QPen(Qt::color1, 1));
    painter.setBrush(Qt::color1);
    painter.drawPath(Outline());
    painter.end();
    setMask(shape);
}

QPainterPath LBalloonTip::Outline() const {
    const QRectF bubble = QRectF(BubbleRect()).adjusted(0.5, 0.5, 0, 0);
    // The pointer sits over the anchor even when the bubble had to shift sideways.
    const qreal tipX = std::clamp<qreal>(mapFromGlobal(anchor_).x() + 0.5,
                                         bubble.left() + kRadius + kPointerHalfWidth,
                                         bubble.right() - kRadius - kPointerHalfWidth);
    QPainterPath path;
    path.addRoundedRect(bubble, kRadius, kRadius);
    QPainterPath pointer;
    pointer.moveTo(tipX - kPointerHalfWidth, bubble.top() + 1);
    pointer.lineTo(tipX, 0.5);
    pointer.lineTo(tipX + kPointerHalfWidth, bubble.top() + 1);
    pointer.closeSubpath();
    return path.united(pointer);
}

void LBalloonTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // Under the mask, the edge pixels the outline only partly covers.
    if (!seeThrough_) painter.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pal.color(QPalette::ToolTipText).lighter(160), 1));
    painter.setBrush(pal.color(QPalette::ToolTipBase));
    painter.drawPath(Outline());
    painter.setPen(pal.color(QPalette::ToolTipText));
    painter.drawText(BubbleRect().adjusted(kPadding, kPadding, -kPadding, -kPadding),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
}

bool LBalloonTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
            if (watched != this) Dismiss();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace tactivo
