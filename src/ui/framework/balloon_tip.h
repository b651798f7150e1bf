#pragma once

#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace tactivo {

// A small popup of our own that points at a field to say what is wrong with it. It has no
// title and closes itself after 15 s or at the next key press or mouse click anywhere in the
// program; its dialog closes it on a command, a move or a resize (LDialog owns the one it
// shows). It deletes itself when it closes.
class LBalloonTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 15000;

    LBalloonTip(QWidget* control, const QString& text);
    ~LBalloonTip() override;

    // The tip of the pointer: the centre of the control, 2 pixels lower, in global pixels.
    static QPoint AnchorFor(const QWidget& control);
    QString Text() const { return text_; }
    // Whether the balloon is drawn on a see-through window (a display that always composites);
    // elsewhere a shape mask cuts the window to the balloon.
    bool SeeThrough() const { return seeThrough_; }
    QPoint Anchor() const { return anchor_; }
    void Dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    QRect BubbleRect() const;
    // The bubble with its pointer, in the window's pixels.
    QPainterPath Outline() const;

    QString text_;
    QPoint anchor_;
    QTimer lifetime_;
    bool seeThrough_ = false;
    bool dismissed_ = false;
};

}  // namespace tactivo
