#pragma once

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
    QPoint Anchor() const { return anchor_; }
    void Dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    QRect BubbleRect() const;

    QString text_;
    QPoint anchor_;
    QTimer lifetime_;
    bool dismissed_ = false;
};

}  // namespace tactivo
