#pragma once

#include <QAbstractButton>

namespace tactivo {

// One beat of the bar in the Practice window: a large dot for an accent (X), a small one for a
// beat (x) and an empty ring for a silent beat (.). A click asks for the next mark.
class BeatButton : public QAbstractButton {
    Q_OBJECT
public:
    BeatButton(int beat, QWidget* parent);

    // X, x or .; also names the button for screen readers.
    void SetMark(QChar mark);
    QChar Mark() const { return mark_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int beat_;
    QChar mark_ = QLatin1Char('x');
};

}  // namespace tactivo
