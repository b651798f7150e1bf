/*
 * Checks how RunFrameWindow runs a frame modally and how PlaceFrame and BesideOwner choose its
 * position. RunFrameWindow does not return until the window has closed, so a modal test first
 * queues a zero timer whose lambda examines the window and sends the closing command from inside
 * the event loop. Size and state are stored under one settings key, which SetUp deletes so that no
 * test inherits a placement. The placement functions take screens and sizes as arguments and are
 * tested without a window.
 */
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "ui/framework/dialog_units.h"
#include "ui/framework/frame_commands.h"
#include "ui/framework/frame_window.h"
#include "ui/framework/window_placement.h"
#include "ui/framework/recording_frame.h"

namespace tactivo {
namespace {

using ListFrame = test::Recording<LFrameWindow>;

class ModalFrame : public testing::Test {
protected:
    void SetUp() override {
        DeleteSettingKey(kSubkey);
        owner.resize(300, 200);
        owner.show();
    }
    static constexpr char16_t kSubkey[] = u"PresetList";
    QWidget owner;
};

TEST_F(ModalFrame, AStoredWidthBelowTheMinimumOpensAtTheMinimumAndIsCorrected) {
    WriteSettingInt(kSubkey, u"Width", 50);
    ListFrame frame;
    // The minimum is 240 dialog units wide, so its pixels depend on the font and are worked out
    // here rather than written as a number.
    const int minimumWidth = DialogUnits(QApplication::font()).X(240);
    int openedWidth = 0;
    QTimer::singleShot(0, [&] {
        openedWidth = frame.Window()->width();
        frame.SendCommand(kIdCancel);
    });
    EXPECT_EQ(RunFrameWindow(QString::fromUtf16(kSubkey), frame, &owner), kIdCancel);
    EXPECT_EQ(openedWidth, minimumWidth);
    // Closing stored the width actually used, in place of the 50.
    EXPECT_EQ(ReadSettingInt(kSubkey, u"Width", 0), minimumWidth);
}

TEST_F(ModalFrame, CloseRefusedByCanCloseKeepsItRunning) {
    ListFrame frame;
    frame.closeAnswer = false;
    bool openAfterClose = false;
    QTimer::singleShot(0, [&] {
        frame.SendCommand(cmd::kExit);  // "Close": posts Cancel
        // The refusal happens when the posted Cancel is processed, so the window is examined a
        // turn later; read at once, it would be open in any case. Allowing the second close lets
        // the loop end.
        QTimer::singleShot(0, [&] {
            openAfterClose = frame.Window() != nullptr;
            frame.closeAnswer = true;
            frame.SendCommand(cmd::kExit);
        });
    });
    RunFrameWindow(QString::fromUtf16(kSubkey), frame, &owner);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(frame.Window(), nullptr);
}

TEST_F(ModalFrame, SavesItsPlacementWhenDestroyedAndRestoresIt) {
    QRect placed;
    {
        ListFrame frame;
        QTimer::singleShot(0, [&] {
            frame.Window()->setGeometry(40, 50, 600, 420);
            // After the deferred start, which was posted when the frame opened.
            QTimer::singleShot(0, [&] { frame.SendCommand(kIdCancel); });
        });
        RunFrameWindow(QString::fromUtf16(kSubkey), frame, &owner);
        EXPECT_TRUE(frame.Logged("deferred"));
    }
    EXPECT_EQ(ReadSettingInt(kSubkey, u"Width", 0), 600);
    EXPECT_EQ(ReadSettingInt(kSubkey, u"Height", 0), 420);
    // The fallback is true, so a missing value would fail: false has to have been written.
    EXPECT_FALSE(ReadSettingBool(kSubkey, u"Maximized", true));
    ListFrame again;
    QTimer::singleShot(0, [&] {
        placed = again.Window()->geometry();
        again.SendCommand(kIdCancel);
    });
    RunFrameWindow(QString::fromUtf16(kSubkey), again, &owner);
    EXPECT_EQ(placed.size(), QSize(600, 420));
}

TEST_F(ModalFrame, OwnerIsBlockedWhileItRuns) {
    ListFrame frame;
    bool blocked = false;
    QTimer::singleShot(0, [&] {
        // Read while the loop runs, since no modal widget is left once RunFrameWindow returns.
        blocked = QApplication::activeModalWidget() == frame.Window();
        frame.SendCommand(kIdCancel);
    });
    RunFrameWindow(QString::fromUtf16(kSubkey), frame, &owner);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Two monitors side by side; the owner is on the first (the primary).
const std::vector<ScreenArea> kScreens = {
    {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
    {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
};
const QSize kDefault(560, 480);
const QSize kMinimum(480, 400);

TEST(FramePlacement, DefaultsCentreTheDefaultSizeInTheWorkArea) {
    const FramePlacement p = PlaceFrame({}, kDefault, kMinimum, kScreens, 0, 0);
    // The work area is 1920 by 1040, without the bottom 40 rows of the monitor, so its centre is
    // (960, 520). Taking off half of 560 by 480 gives (680, 280).
    EXPECT_EQ(p.rect, QRect(QPoint(960 - 280, 520 - 240), kDefault));
    EXPECT_FALSE(p.maximized);
}

TEST(FramePlacement, APositionOnAMonitorThatIsGoneIsCentredOnTheOwnersMonitor) {
    StoredPlacement stored;
    // The second monitor ends at 1920 + 1280 = 3200, so 5000 is on neither. The stored size of 700
    // by 500 is kept and centred at (610, 270).
    stored.x = 5000;
    stored.y = 100;
    stored.width = 700;
    stored.height = 500;
    const FramePlacement p = PlaceFrame(stored, kDefault, kMinimum, kScreens, 0, 0);
    EXPECT_EQ(p.rect, QRect(QPoint(960 - 350, 520 - 250), QSize(700, 500)));
}

TEST(FramePlacement, AWindowOnTheOwnersOtherMonitorMovesToTheOwner) {
    StoredPlacement stored;
    // 2000 lies on the second monitor, while the owner is on the first. With x changed to 100 the
    // window is already on the owner's monitor and stays where it was stored. No size is stored,
    // so the default one applies.
    stored.x = 2000;
    stored.y = 100;
    const FramePlacement p = PlaceFrame(stored, kDefault, kMinimum, kScreens, 0, 0);
    EXPECT_EQ(NearestScreen(p.rect, kScreens), 0);
    stored.x = 100;
    EXPECT_EQ(PlaceFrame(stored, kDefault, kMinimum, kScreens, 0, 0).rect.topLeft(), QPoint(100, 100));
}

// 560 by 480 is cut to 500 by 420, which is still above the minimum. On the 400 by 300 screen the
// minimum of 480 by 400 wins, although the window is then larger than the screen.
TEST(FramePlacement, TheDefaultSizeIsLimitedToTheWorkAreaButNotBelowTheMinimum) {
    const std::vector<ScreenArea> small = {{QRect(0, 0, 500, 420), QRect(0, 0, 500, 420)}};
    const FramePlacement p = PlaceFrame({}, kDefault, kMinimum, small, 0, 0);
    EXPECT_EQ(p.rect.size(), QSize(500, 420));
    const std::vector<ScreenArea> tiny = {{QRect(0, 0, 400, 300), QRect(0, 0, 400, 300)}};
    EXPECT_EQ(PlaceFrame({}, kDefault, kMinimum, tiny, 0, 0).rect.size(), kMinimum);
}


TEST(FramePlacement, BesideTheOwnerOnTheRightElseTheLeftElseAgainstTheRightEdge) {
    const QRect work(0, 0, 1600, 1000);
    const QSize size(600, 460);
    struct Case {
        const char* name;
        QRect owner;
        QPoint expected;
    };
    // The gap is 8. On the right: the owner's last column is 100 + 430 - 1 = 529, so x is 537. On
    // the left: 1000 - 600 - 8 = 392. For the owner at 585, the right side would end at 1022 + 600
    // = 1622 and the left would start at -23, so x becomes 1600 - 600 = 1000. The top follows the
    // owner's but is kept inside the work area: 800 becomes 1000 - 460 = 540, and -50 becomes 0.
    const Case cases[] = {
        {"room on the right", QRect(100, 100, 430, 420), QPoint(537, 100)},
        {"room only on the left", QRect(1000, 100, 430, 420), QPoint(392, 100)},
        {"room on neither side", QRect(585, 290, 430, 420), QPoint(1000, 290)},
        {"owner low on the screen", QRect(100, 800, 430, 420), QPoint(537, 540)},
        {"owner above the screen's top", QRect(100, -50, 430, 420), QPoint(537, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BesideOwner(c.owner, size, work, 8), c.expected);
    }
    // A work area that does not start at 0, and one too small for the window.
    EXPECT_EQ(BesideOwner(QRect(1700, 0, 430, 420), size, QRect(1600, 0, 800, 600), 8), QPoint(1800, 0));
    // Against the right edge x would be 500 - 600 = -100; the top left corner is kept in view
    // instead, and the window sticks out on the right and at the bottom.
    EXPECT_EQ(BesideOwner(QRect(0, 0, 300, 200), size, QRect(0, 0, 500, 400), 8), QPoint(0, 0));
}

}  // namespace
}  // namespace tactivo
