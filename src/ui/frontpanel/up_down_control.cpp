/*
 * Steps an integer held as text in a separate edit, from two arrow buttons or from the Up and Down
 * keys caught by an event filter. Both routes note when a hold starts and then call Step, which
 * reads the number from the text, adds a step sized by the time held and writes the clamped result
 * back. The start must be noted before the step, or the step would be sized by an earlier hold.
 */
#include "ui/frontpanel/up_down_control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace tactivo {
namespace {

constexpr qint64 kTenStepsAfterMs = 3000;
constexpr qint64 kHundredStepsAfterMs = 5000;
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 60;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    // Clicking an arrow leaves the keyboard focus where it was, for instance in the buddy.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownControl::UpDownControl(QWidget* parent, const Clock& clock)
    : QWidget(parent),
      up_(MakeArrow(this, Qt::UpArrow)),
      down_(MakeArrow(this, Qt::DownArrow)),
      clock_(clock) {
    for (QToolButton* arrow : {up_, down_}) {
        connect(arrow, &QToolButton::pressed, this, &UpDownControl::OnArrowPressed);
        connect(arrow, &QToolButton::released, this, [this, arrow] { OnArrowReleased(arrow); });
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

// The longest time is tested first and the limits are inclusive: 2999 ms gives 1, 3000 gives 10
// and 5000 gives 100.
int UpDownControl::StepForHeldMs(qint64 heldMs) {
    if (heldMs >= kHundredStepsAfterMs) return 100;
    if (heldMs >= kTenStepsAfterMs) return 10;
    return 1;
}

void UpDownControl::SetBuddy(QLineEdit* buddy) {
    if (buddy_) buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_) buddy_->installEventFilter(this);
}

void UpDownControl::SetRange(int lowest, int highest) {
    lowest_ = lowest;
    highest_ = highest;
    // Only the remembered position is clamped here; the buddy's text stays as it is until the next
    // SetPosition. The lowest must not exceed the highest, as std::clamp requires.
    lastPosition_ = std::clamp(lastPosition_, lowest_, highest_);
}

int UpDownControl::Position() const {
    if (buddy_) {
        bool isNumber = false;
        const int value = buddy_->text().toInt(&isNumber);
        if (isNumber) lastPosition_ = std::clamp(value, lowest_, highest_);
    }
    return lastPosition_;
}

void UpDownControl::SetPosition(int position) {
    lastPosition_ = std::clamp(position, lowest_, highest_);
    if (buddy_) buddy_->setText(QString::number(lastPosition_));
}

void UpDownControl::StartHold() {
    holding_ = true;
    heldSinceMs_ = clock_.NowMs();
}

void UpDownControl::OnArrowPressed() {
    if (arrowDown_) return;  // a repeat of the hold in progress
    arrowDown_ = true;
    StartHold();
}

void UpDownControl::OnArrowReleased(const QToolButton* arrow) {
    // A repeat releases while the button stays down.
    if (!arrow->isDown()) arrowDown_ = false;
}

void UpDownControl::Step(int direction) {
    const int step = holding_ ? StepForHeldMs(clock_.NowMs() - heldSinceMs_) : 1;
    // Starting from Position() takes in a number just typed. With a highest of 200, 195 plus a
    // step of 10 ends at 200.
    SetPosition(Position() + direction * step);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: while the buddy is being destroyed it still sends events, and
    // reading buddy_ then would cast an object that is no longer a QLineEdit.
    if (event->type() == QEvent::KeyPress && watched == buddy_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Auto-repeated presses keep the first press's start time, so a held key speeds up as
            // an arrow does.
            if (!key->isAutoRepeat()) StartHold();
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent*) {
    // The lower arrow takes the odd pixel: a height of 25 splits into 12 and 13.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tactivo
