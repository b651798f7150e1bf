/*
 * Translates Qt events of a self-drawn widget into overridable hooks that take plain coordinates
 * and key codes and by default do nothing or answer false. Enter, move, leave and the hover timer
 * share the pointer state: entering only notes the pointer, the first move inside reports
 * OnMouseEnter, and leaving reports OnMouseLeave if that happened. Keys go to the key hooks first,
 * and what those decline goes on as text and to the parent widget.
 */
#include "ui/framework/painted_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tactivo {

KeyCode ModifierFlags(Qt::KeyboardModifiers modifiers) {
    KeyCode flags = 0;
    if (modifiers & Qt::AltModifier) flags |= kKeyAlt;
    if (modifiers & Qt::ControlModifier) flags |= kKeyCtrl;
    if (modifiers & Qt::ShiftModifier) flags |= kKeyShift;
    return flags;
}

LPaintedControl::LPaintedControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and enter and hover would not
    // be noticed.
    setMouseTracking(true);
    // Qt no longer clears the background, so Draw has to cover the whole widget or old pixels
    // remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hoverTimer_.setSingleShot(true);
    hoverTimer_.setInterval(kHoverMs);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] {
        if (!pointerInside_) return;
        OnMouseHover(lastPos_.x(), lastPos_.y());
        hoverTimer_.start();  // and ask again
    });
}

void LPaintedControl::Draw(QPainter&) {}
void LPaintedControl::OnMouseEnter() {}
void LPaintedControl::OnMouseLeave() {}
void LPaintedControl::OnMouseMove(int, int) {}
void LPaintedControl::OnMouseHover(int, int) {}
void LPaintedControl::OnLButtonDown(int, int, KeyCode) {}
void LPaintedControl::OnLButtonUp(int, int, KeyCode) {}
void LPaintedControl::OnRButtonUp(int, int, KeyCode) {}
void LPaintedControl::OnRButtonDown(int, int, KeyCode) {}
void LPaintedControl::OnMButtonUp(int, int, KeyCode) {}
void LPaintedControl::OnMButtonDown(int, int, KeyCode) {}
void LPaintedControl::OnMouseWheel(int, int, int) {}
void LPaintedControl::OnMouseHWheel(int, int, int) {}
void LPaintedControl::OnLButtonDblClk(int, int, KeyCode) {}
bool LPaintedControl::OnKeyDown(KeyCode) { return false; }
bool LPaintedControl::OnKeyDownUnhandled(KeyCode) { return false; }
void LPaintedControl::OnKeyUp(KeyCode) {}
void LPaintedControl::OnTypedChar(QChar) {}
void LPaintedControl::OnSize() {}
void LPaintedControl::OnCommand(int, int) {}

void LPaintedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter);
}

void LPaintedControl::resizeEvent(QResizeEvent*) {
    // Updated first so that OnSize can lay out by the new clientRect_.
    clientRect_ = rect();
    OnSize();
}

void LPaintedControl::enterEvent(QEnterEvent*) {
    pointerInside_ = true;
    entered_ = false;  // OnMouseEnter comes with the first move
}

void LPaintedControl::leaveEvent(QEvent*) {
    const bool wasEntered = entered_;
    pointerInside_ = false;
    entered_ = false;
    hoverTimer_.stop();
    if (wasEntered) OnMouseLeave();
}

void LPaintedControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // During a drag Qt also delivers moves from outside the widget; the rect test keeps those from
    // counting as an entry.
    if (!entered_ && rect().contains(p)) {
        entered_ = true;
        pointerInside_ = true;
        OnMouseEnter();
    }
    // A repeated event at the same point leaves the countdown running; a move from (10, 5) to (11,
    // 5) starts it over.
    if (p != lastPos_ || !hoverTimer_.isActive()) {
        lastPos_ = p;
        if (pointerInside_) hoverTimer_.start();
    }
    OnMouseMove(p.x(), p.y());
}

void LPaintedControl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const KeyCode mods = ModifierFlags(event->modifiers());
    switch (event->button()) {
        case Qt::LeftButton: OnLButtonDown(p.x(), p.y(), mods); break;
        case Qt::RightButton: OnRButtonDown(p.x(), p.y(), mods); break;
        case Qt::MiddleButton: OnMButtonDown(p.x(), p.y(), mods); break;
        default: event->ignore(); break;
    }
}

void LPaintedControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const KeyCode mods = ModifierFlags(event->modifiers());
    switch (event->button()) {
        case Qt::LeftButton: OnLButtonUp(p.x(), p.y(), mods); break;
        case Qt::RightButton: OnRButtonUp(p.x(), p.y(), mods); break;
        case Qt::MiddleButton: OnMButtonUp(p.x(), p.y(), mods); break;
        default: event->ignore(); break;
    }
}

void LPaintedControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double-click in place of the second press, so for the other buttons it is passed
    // on as a press and none is lost.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    OnLButtonDblClk(p.x(), p.y(), ModifierFlags(event->modifiers()));
}

void LPaintedControl::wheelEvent(QWheelEvent* event) {
    const QPoint p = event->position().toPoint();
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) OnMouseWheel(p.x(), p.y(), delta.y());
    // The horizontal sign is flipped: an x delta of 120 arrives as -120, while the vertical delta
    // passes unchanged.
    if (delta.x() != 0) OnMouseHWheel(p.x(), p.y(), -delta.x());
}

void LPaintedControl::keyPressEvent(QKeyEvent* event) {
    const KeyCode key = KeyFromEvent(*event);
    // OnKeyDownUnhandled is asked only when OnKeyDown declines. A true answer from either leaves
    // the event accepted, so no text follows and the parent does not see the key.
    if (key != 0 && (OnKeyDown(key) || OnKeyDownUnhandled(key))) return;
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        OnTypedChar(event->text().at(0));
    }
    event->ignore();
}

void LPaintedControl::keyReleaseEvent(QKeyEvent* event) {
    const KeyCode key = KeyFromEvent(*event);
    // A held key produces repeated releases too; skipping those leaves one OnKeyUp for the real
    // release.
    if (key != 0 && !event->isAutoRepeat()) OnKeyUp(key);
    event->ignore();
}

void LPaintedControl::focusInEvent(QFocusEvent*) { update(); }
void LPaintedControl::focusOutEvent(QFocusEvent*) { update(); }

void LPaintedControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

}  // namespace tactivo
