#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>

#include "ui/framework/virtual_keys.h"

class QPainter;

namespace tactivo {

// A control the program paints itself (the beat display, the info bar, ...). The owner
// creates it as a child of a window; from then on Qt's events reach the operations below,
// in their fixed order. Paint requests call Draw with a painter on the whole control; the
// mouse operations get client coordinates; keys come with their modifier flags. A key that
// neither OnKeyDown nor OnKeyDownUnhandled takes goes on to the parent.
//
// Hover: the first move after the pointer came in calls OnMouseEnter; a pointer resting for
// kHoverMs calls OnMouseHover (and again after each further rest); leaving calls
// OnMouseLeave. Focus and enabled changes repaint.
class LPaintedControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoverMs = 400;

    explicit LPaintedControl(QWidget* parent = nullptr);

    // The client rectangle as of the last resize.
    QRect ClientRect() const { return clientRect_; }
    bool PointerInside() const { return pointerInside_; }

protected:
    virtual void Draw(QPainter& painter);                       // 4
    virtual void OnMouseEnter();                                // 5
    virtual void OnMouseLeave();                                // 6
    virtual void OnMouseMove(int x, int y);                     // 7
    virtual void OnMouseHover(int x, int y);                    // 8
    virtual void OnLButtonDown(int x, int y, KeyCode mods);     // 9
    virtual void OnLButtonUp(int x, int y, KeyCode mods);       // 10
    virtual void OnRButtonUp(int x, int y, KeyCode mods);       // 11
    virtual void OnRButtonDown(int x, int y, KeyCode mods);     // 12
    virtual void OnMButtonUp(int x, int y, KeyCode mods);       // 13
    virtual void OnMButtonDown(int x, int y, KeyCode mods);     // 14
    virtual void OnMouseWheel(int x, int y, int delta);         // 15: 120 a notch, up > 0
    virtual void OnMouseHWheel(int x, int y, int delta);        // 16: right > 0
    virtual void OnLButtonDblClk(int x, int y, KeyCode mods);   // 17
    virtual bool OnKeyDown(KeyCode key);                        // 18
    virtual bool OnKeyDownUnhandled(KeyCode key);               // 19
    virtual void OnKeyUp(KeyCode key);                          // 20
    virtual void OnTypedChar(QChar character);                  // 21
    virtual void OnSize();                                      // 22
    virtual void OnCommand(int id, int code);                   // 23: commands of child controls

    // The Qt side; subclasses override the operations above instead.
    void paintEvent(QPaintEvent* event) override;               // 24: OnPaint
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect clientRect_;
    bool pointerInside_ = false;
    bool entered_ = false;
    QTimer hoverTimer_;
    QPoint lastPos_;
};

// Modifier flags of a mouse or key event.
KeyCode ModifierFlags(Qt::KeyboardModifiers modifiers);

}  // namespace tactivo
