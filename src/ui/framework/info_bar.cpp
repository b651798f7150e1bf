/*
 * Paints the info bar and turns clicks on it into calls to the frame. The layout is worked out
 * from the right: CloseRect depends on the bar's size, ButtonRect on CloseRect, and the message
 * gets what is left. Draw and PartAt share these rectangles, so what is painted and what reacts to
 * the mouse agree. Showing, hiding and resizing are left to the frame.
 */
#include "ui/framework/info_bar.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/framework/command_bridge.h"
#include "ui/framework/frame_window.h"

namespace tactivo {

namespace {
const QColor kBackground(255, 246, 214);
const QColor kBorder(226, 200, 120);
const QColor kText(64, 52, 20);
const QColor kButton(255, 255, 255);
const QColor kButtonHot(250, 236, 190);
const QColor kButtonBorder(196, 168, 92);
const QColor kIcon(214, 150, 30);
constexpr int kMargin = 8;
}  // namespace

LInfoBar::LInfoBar(LFrameWindow& frame, QWidget* parent) : LPaintedControl(parent), frame_(frame) {
    SetControlId(*this, kControlId);
    // An explicitly hidden child stays hidden when its parent is shown, so the bar waits until it
    // is asked for.
    hide();
}

void LInfoBar::SetContent(const QString& message, const QString& buttonText, int command) {
    message_ = message;
    buttonText_ = buttonText;
    command_ = command;
    update();
}

QRect LInfoBar::CloseRect() const {
    // In a bar 400 wide and 30 high the cross is 16 square at (376, 7); a lower bar shrinks it.
    const int side = std::min(height() - 6, 16);
    return QRect(width() - kMargin - side, (height() - side) / 2, side, side);
}

QRect LInfoBar::ButtonRect() const {
    // The null rectangle means "no button": it contains no point, so it cannot be clicked, and
    // Draw lets the message run up to the cross.
    if (buttonText_.isEmpty()) return {};
    const QFontMetrics metrics(font());
    const int w = metrics.horizontalAdvance(buttonText_) + 24;
    const int h = std::min(height() - 6, metrics.height() + 8);
    return QRect(CloseRect().left() - kMargin - w, (height() - h) / 2, w, h);
}

LInfoBar::Part LInfoBar::PartAt(int x, int y) const {
    if (ButtonRect().contains(x, y)) return Part::Button;
    if (CloseRect().contains(x, y)) return Part::Close;
    return Part::None;
}

void LInfoBar::Draw(QPainter& p) {
    p.fillRect(rect(), kBackground);
    p.setPen(kBorder);
    p.drawLine(0, 0, width() - 1, 0);
    // Switched on after the border line, which stays a sharp single pixel row.
    p.setRenderHint(QPainter::Antialiasing);

    // An "i" in a circle, then the message.
    const int iconSide = std::min(height() - 8, 16);
    const QRectF icon(kMargin, (height() - iconSide) / 2.0, iconSide, iconSide);
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    p.drawEllipse(icon);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(icon, Qt::AlignCenter, QStringLiteral("i"));
    // Back to the normal font before the message, since the elision below measures with the
    // painter's current font.
    p.setFont(font());
    p.setPen(kText);
    const QRect button = ButtonRect();
    const int textLeft = static_cast<int>(icon.right()) + kMargin;
    const int textRight = (button.isValid() ? button.left() : CloseRect().left()) - kMargin;
    p.drawText(QRect(textLeft, 0, std::max(0, textRight - textLeft), height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               p.fontMetrics().elidedText(message_, Qt::ElideRight, std::max(0, textRight - textLeft)));

    if (button.isValid()) {
        p.setPen(kButtonBorder);
        p.setBrush(hot_ == Part::Button ? kButtonHot : kButton);
        // The half-pixel inset centres the one-pixel outline on pixel centres, which keeps its
        // straight edges sharp under antialiasing.
        p.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(kText);
        p.drawText(button, Qt::AlignCenter, buttonText_);
    }
    const QRectF cross = QRectF(CloseRect()).adjusted(4, 4, -4, -4);
    p.setPen(QPen(hot_ == Part::Close ? kText : kText.lighter(180), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

void LInfoBar::OnMouseMove(int x, int y) {
    const Part part = PartAt(x, y);
    // Repaints only when the pointer enters another part, not at each movement.
    if (part != hot_) {
        hot_ = part;
        setCursor(part == Part::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
}

void LInfoBar::OnMouseLeave() {
    hot_ = Part::None;
    unsetCursor();
    update();
}

void LInfoBar::OnLButtonUp(int x, int y, KeyCode) {
    switch (PartAt(x, y)) {
        case Part::Button: {
            // Copied before hiding, so the command sent is the one the clicked button stood for,
            // whatever hiding does to the bar.
            const int command = command_;
            frame_.HideInfoBar();
            frame_.PostCommand(command);
            break;
        }
        case Part::Close:
            frame_.HideInfoBar();
            break;
        case Part::None:
            break;
    }
}

}  // namespace tactivo
