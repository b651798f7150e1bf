#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "base/clock.h"

class QLineEdit;
class QToolButton;

namespace tactivo {

// Spin buttons beside a buddy edit that holds an integer. The position follows the buddy's
// number (clamped to the range); an arrow click, a held arrow or the Up and Down keys in the
// buddy step it and write it back. A held arrow speeds up: steps of 1, of 10 after 3 seconds,
// of 100 after 5 seconds.
class UpDownControl : public QWidget {
public:
    static constexpr int kControlId = 111;

    // The clock times how long an arrow or key is held.
    explicit UpDownControl(QWidget* parent = nullptr, const Clock& clock = SystemClock());

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lowest, int highest);
    // The buddy's number clamped to the range; the last good one while the buddy holds none.
    int Position() const;
    void SetPosition(int position);

    // The step after the arrow has been held for heldMs.
    static int StepForHeldMs(qint64 heldMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int direction);
    void StartHold();
    // The button's auto-repeat reports every repeat as a release and a press; only the first
    // press of a hold starts it, and only the real release ends it.
    void OnArrowPressed();
    void OnArrowReleased(const QToolButton* arrow);

    QPointer<QLineEdit> buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int lowest_ = 0;
    int highest_ = 100;
    mutable int lastPosition_ = 0;
    const Clock& clock_;
    std::uint32_t heldSinceMs_ = 0;
    bool holding_ = false;  // a hold has started (arrow or key) and its time counts
    bool arrowDown_ = false;
};

}  // namespace tactivo
