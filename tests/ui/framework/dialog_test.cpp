/*
 * Pins down how LDialog turns commands, messages and its close box into callbacks, and how its
 * balloon tip closes and is shaped. Most tests use a recording dialog: its log lists the callbacks
 * as text, and okAnswer and closeAnswer set what it replies. Tests that compare the whole log
 * clear it after the dialog is created, so that only their own steps count. The typed handlers are
 * plain functions that write to file-level vectors, which each test using them empties first.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/framework/balloon_tip.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/l_dialog.h"
#include "ui/framework/window_message.h"
#include "ui/framework/recording_frame.h"

namespace tactivo {
namespace {

using Dialog = test::Recording<LDialog>;

TEST(Dialog, InitialisingIsSetOnlyWhileOnInitDialogRuns) {
    // The flag is sampled inside OnInitDialog because it is already false again once Create
    // returns. The window must exist by then too, so the probe joins both conditions.
    struct Probe : LDialog {
        bool seenDuringInit = false;
        void OnInitDialog() override { seenDuringInit = Initialising() && Window() != nullptr; }
    } probe;
    ASSERT_TRUE(probe.Create(nullptr));
    EXPECT_TRUE(probe.seenDuringInit);
    EXPECT_FALSE(probe.Initialising());
}

TEST(Dialog, ChildWindowStaysInsideItsParent) {
    QWidget parent;
    Dialog page;
    ASSERT_TRUE(page.CreateChild(&parent));
    // The page is an ordinary child widget, so its window() is the parent, yet FromWidget still
    // leads from the widget back to the dialog object.
    EXPECT_FALSE(page.Window()->isWindow());
    EXPECT_EQ(page.Window()->window(), &parent);
    EXPECT_EQ(LDialog::FromWidget(page.Window()), &page);
}

TEST(Dialog, OkClosesOnlyWhenOnOkAgrees) {
    Dialog dialog;
    dialog.okAnswer = false;
    int result = -1;
    // DoModal blocks until the dialog closes, so the steps are queued beforehand; the zero timer
    // fires once the modal event loop runs.
    QTimer::singleShot(0, [&] {
        dialog.SendCommand(kIdOk);  // refused: stays open
        EXPECT_NE(dialog.Window(), nullptr);
        dialog.okAnswer = true;
        dialog.SendCommand(kIdOk);
    });
    result = dialog.DoModal(nullptr);
    EXPECT_EQ(result, kIdOk);
    // OnOk is asked on both tries, the refused one and the accepted one, so the log holds "ok"
    // twice.
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "ok"), 2);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_TRUE(dialog.Logged("destroy"));
}

TEST(Dialog, CancelAsksCanCloseAndTheCloseBoxIsCancel) {
    Dialog dialog;
    dialog.closeAnswer = false;
    QTimer::singleShot(0, [&] {
        // Closing the window takes the same route as Cancel: CanClose is asked first, and once it
        // agrees DoModal returns kIdCancel.
        dialog.Window()->close();  // refused by CanClose
        EXPECT_NE(dialog.Window(), nullptr);
        dialog.closeAnswer = true;
        dialog.Window()->close();
    });
    EXPECT_EQ(dialog.DoModal(nullptr), kIdCancel);
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "canclose"), 2);
}

TEST(Dialog, OtherCommandsReachOnCommandThenUpdateControls) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.log.clear();
    dialog.SendCommand(1234, kCodeEditChange);
    dialog.SendCommand(kIdHelp);
    // A command entry reads as id and then code, with kCodeEditChange appearing as 768. Help has a
    // callback of its own and brings neither a command entry nor an update.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"command 1234 768", "update", "help"}));
}

TEST(Dialog, ControlsSignalsArriveAsCommandsWithTheirCodes) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    auto* button = new QPushButton(dialog.Client());
    auto* edit = new QLineEdit(dialog.Client());
    BindCommand(dialog, button, 104);
    BindCommand(dialog, edit, 112);
    dialog.log.clear();
    button->click();
    edit->setText(QStringLiteral("92"));
    // The click arrives with code 0 and the text change with 768, and an update follows each one
    // separately.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"command 104 0", "update", "command 112 768", "update"}));
    EXPECT_EQ(dialog.Control(112), edit);
}

// Returning kHandled ends the dispatch, so neither OnCommand nor the update after it runs.
MessageResult Swallow(LDialog&, WordParam, LongParam, const HandlerEntry&) { return kHandled; }

TEST(Dialog, AHandledCommandNeverReachesOnCommand) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.AddHandler(msg::kCommand, Swallow);
    dialog.log.clear();
    EXPECT_EQ(dialog.SendCommand(55), kHandled);
    EXPECT_TRUE(dialog.log.empty());
}

// Records each id and code that TakeCommand55 is shown, including those it declines.
std::vector<std::pair<int, int>> g_typedCommands;
bool TakeCommand55(LDialog&, int id, int code) {
    g_typedCommands.emplace_back(id, code);
    return id == 55;
}

TEST(Dialog, ATypedCommandHandlerSeesIdAndCodeAndStopsOnlyWhatItTakes) {
    g_typedCommands.clear();
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.AddCommandHandler(TakeCommand55);
    dialog.log.clear();
    // The handler takes 55, so the log gets nothing for it. It sees 56 as well but returns false,
    // and that command goes on to OnCommand and the update.
    EXPECT_EQ(dialog.SendCommand(55, kCodeSelChange), kHandled);
    dialog.SendCommand(56, kCodeEditChange);
    EXPECT_EQ(g_typedCommands,
              (std::vector<std::pair<int, int>>{{55, kCodeSelChange}, {56, kCodeEditChange}}));
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"command 56 768", "update"}));
}

std::vector<int> g_notifiedItems;
bool TakeNotify(LDialog&, const NotifyInfo& info) {
    g_notifiedItems.push_back(info.item);
    return true;
}

TEST(Dialog, ATypedNotifyHandlerGetsTheInfoUntilRemoved) {
    g_notifiedItems.clear();
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.AddNotifyHandler(TakeNotify);
    NotifyInfo info;
    info.item = 3;
    // The message carries the address of info in its LongParam, so info has to stay alive during
    // the call.
    EXPECT_EQ(dialog.SendMessage(msg::kNotify, 0, reinterpret_cast<LongParam>(&info)), kHandled);
    EXPECT_EQ(dialog.SendMessage(msg::kNotify, 0, 0), kNotHandled);  // no info: not its business
    EXPECT_TRUE(dialog.RemoveNotifyHandler(TakeNotify));
    // Removing succeeds only while the handler is registered, so a second removal answers false.
    EXPECT_FALSE(dialog.RemoveNotifyHandler(TakeNotify));
    EXPECT_EQ(dialog.SendMessage(msg::kNotify, 0, reinterpret_cast<LongParam>(&info)), kNotHandled);
    // Three messages were sent but only one is recorded: the one without info and the one after
    // the removal never reached TakeNotify.
    EXPECT_EQ(g_notifiedItems, std::vector<int>{3});
}

TEST(Dialog, DeferredStartRunsFromTheEventLoop) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.SendMessage(msg::kDeferredStart);
    // SendMessage returns before the deferred start has run; it takes a turn of the event loop to
    // deliver it.
    EXPECT_FALSE(dialog.Logged("deferred"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.Logged("deferred"));
}

TEST(Dialog, NoMessageReachesTheObjectAfterDestroy) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    // The command is still queued when the window is destroyed. Running the event loop afterwards
    // gives it the chance to arrive, which shows that it was dropped and not merely late.
    dialog.PostCommand(77);
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.Window(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.Logged("command 77 0"));
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "destroy"), 1);
}

TEST(Dialog, BalloonTipClosesAtTheNextCommand) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    auto* field = new QLineEdit(dialog.Client());
    dialog.Window()->show();
    dialog.ShowBalloonTip(field, QStringLiteral("Please enter a name"));
    EXPECT_TRUE(dialog.IsBalloonTipShown());
    // No control here has the id 300: the command needs no link to the field for the tip to close.
    dialog.SendCommand(300);
    EXPECT_FALSE(dialog.IsBalloonTipShown());
}

TEST(Dialog, BalloonTipClosesAtTheNextKey) {
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    auto* field = new QLineEdit(dialog.Client());
    dialog.Window()->show();
    dialog.ShowBalloonTip(field, QStringLiteral("Please enter a name"));
    QCoreApplication::processEvents();  // the tip watches from the next event on
    // The key goes to the field, not to the tip, so the tip has to notice input meant for another
    // widget.
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_FALSE(dialog.IsBalloonTipShown());
}

// Without a compositor the window's clear corners would show black: the window is cut to the
// bubble and its pointer.
TEST(BalloonTip, IsCutToTheBubbleAndItsPointer) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(40, 40, 160, 22);
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* tip = new LBalloonTip(field, QStringLiteral("Please enter a name"));
    tip->show();
    // The mask is expected only where the tip cannot be see-through, so the checks below would
    // mean nothing otherwise and the test stops here.
    ASSERT_FALSE(tip->SeeThrough());  // the test platform does not composite
    const QRegion shape = tip->mask();
    const int w = tip->width();
    const int h = tip->height();
    // Anchor is in global coordinates while the mask uses the tip's own, so the pointer's column
    // is mapped before it is probed.
    const int pointerX = tip->mapFromGlobal(tip->Anchor()).x();
    // Each case pairs a point in the tip with whether the mask should contain it. The pointer
    // takes up the top edge, so the body is probed a little below the middle: a tip 200 wide and
    // 60 high gives (100, 35) for the text and (199, 59) for the lower right corner.
    const std::pair<QPoint, bool> cases[] = {
        {{w / 2, h / 2 + 5}, true},   // the text
        {{2, h / 2 + 5}, true},       // inside the left edge
        {{pointerX, 4}, true},        // the pointer
        {{0, 0}, false},              // beside the pointer
        {{w - 3, 3}, false},
        {{0, h - 1}, false},          // the rounded corners
        {{w - 1, h - 1}, false},
    };
    for (const auto& [point, inside] : cases) {
        EXPECT_EQ(shape.contains(point), inside) << point.x() << "," << point.y() << " of " << w << "x" << h;
    }
    tip->Dismiss();
}

}  // namespace
}  // namespace tactivo
