/*
 * Checks how a spin control speeds up while it is held, first in the function that picks the step
 * and then in a live control. The live test runs the same script for the mouse and for the key:
 * start a hold, move the manual clock between steps and compare how far each step went.
 */
#include "ui/frontpanel/up_down_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

#include "base/clock.h"

namespace tactivo {
namespace {

// Both thresholds belong to the faster step: 2999 ms still gives 1, 3000 ms gives 10.
TEST(UpDownSpeedUp, HeldArrowStepsFasterAfter3And5Seconds) {
    struct { qint64 heldMs; int step; } cases[] = {{0, 1}, {2999, 1}, {3000, 10}, {4999, 10}, {5000, 100}};
    for (const auto& c : cases) EXPECT_EQ(UpDownControl::StepForHeldMs(c.heldMs), c.step) << c.heldMs;
}

enum class Hold { kMouseOnTheUpArrow, kUpKeyInTheBuddy };

void PrintTo(Hold hold, std::ostream* os) {
    *os << (hold == Hold::kMouseOnTheUpArrow ? "mouse" : "key");
}

// A spin control on a manual clock: the hold's length is the clock's, while the button's own
// auto-repeat runs on real time and only decides when the next step comes.
struct HeldSpin : testing::TestWithParam<Hold> {
    ManualClock clock{50000};
    QWidget parent;
    // The parent widget owns and deletes both children. Members are destroyed in reverse order, so
    // the clock, declared before the parent, is still there when the control goes.
    QLineEdit* buddy = new QLineEdit(&parent);
    UpDownControl* spin = new UpDownControl(&parent, clock);

    void SetUp() override {
        spin->SetBuddy(buddy);
        // Wide enough that no step is cut short: the holds start at 1000 and add only a few
        // hundred.
        spin->SetRange(0, 100000);
        spin->SetPosition(1000);
        spin->setGeometry(200, 0, 16, 24);
        parent.resize(240, 40);
        parent.show();
    }

    QToolButton* UpArrow() const {
        for (QToolButton* arrow : spin->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == Qt::UpArrow) return arrow;
        }
        return nullptr;
    }

    // The key goes to the buddy, not to the control. sendEvent delivers it before returning, so
    // the new position can be read at once. The repeat flag marks a press that continues a hold.
    void SendUpKey(bool repeat) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(buddy, &press);
    }

    // The next step of the hold in progress, and how far it went.
    int NextStep() {
        const int before = spin->Position();
        if (GetParam() == Hold::kUpKeyInTheBuddy) {
            SendUpKey(true);
        } else {
            // The button repeats by itself, so the test waits up to 3 real seconds for the
            // position to change. If it never does, the step comes out as 0.
            EXPECT_TRUE(QTest::qWaitFor([&] { return spin->Position() != before; }, 3000));
        }
        return spin->Position() - before;
    }
};

TEST_P(HeldSpin, StepsOfTenAfterThreeSecondsAndOfAHundredAfterFive) {
    if (GetParam() == Hold::kUpKeyInTheBuddy) {
        SendUpKey(false);
        // The first press steps at once and is checked here, outside the list of steps below.
        EXPECT_EQ(spin->Position(), 1001);
    } else {
        QToolButton* up = UpArrow();
        ASSERT_NE(up, nullptr);
        QTest::mousePress(up, Qt::LeftButton);
    }
    std::vector<int> steps;
    steps.push_back(NextStep());
    // At 2900 ms held the step is still 1; 100 ms more makes 3000 and a step of 10; another 2000
    // makes 5000 and a step of 100.
    clock.Advance(2900);
    steps.push_back(NextStep());
    clock.Advance(100);
    steps.push_back(NextStep());
    clock.Advance(2000);
    steps.push_back(NextStep());
    steps.push_back(NextStep());
    EXPECT_EQ(steps, (std::vector<int>{1, 1, 10, 100, 100}));

    if (GetParam() == Hold::kMouseOnTheUpArrow) {
        QTest::mouseRelease(UpArrow(), Qt::LeftButton);
        // A new hold starts slowly again.
        clock.Advance(10000);
        // The clock now stands 15000 ms after the first press, so a hold still counted from there
        // would step by 100.
        QTest::mousePress(UpArrow(), Qt::LeftButton);
        EXPECT_EQ(NextStep(), 1);
        QTest::mouseRelease(UpArrow(), Qt::LeftButton);
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldSpin,
                         testing::Values(Hold::kMouseOnTheUpArrow, Hold::kUpKeyInTheBuddy),
                         [](const testing::TestParamInfo<Hold>& info) {
                             // These become part of the test names, where GoogleTest allows no
                             // spaces or punctuation.
                             return info.param == Hold::kMouseOnTheUpArrow ? "Mouse" : "Key";
                         });

}  // namespace
}  // namespace tactivo
