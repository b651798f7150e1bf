/*
 * Runs a frame window on real Qt widgets while its callbacks are written to a log, and checks
 * command routing, closing, the info bar, menus, toolbar and timer. The fixture replaces the URL
 * opener, creates the window without an owner and then empties the log, so a test reads just the
 * entries its own calls cause. Commands and messages go in through SendCommand and SendMessage,
 * and results come back through the log, the recorded pages, the quit count and the widgets. Work
 * that the frame posts needs processEvents before its result can be checked.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "ui/framework/dialog_units.h"
#include "ui/framework/frame_commands.h"
#include "ui/framework/frame_window.h"
#include "ui/framework/info_bar.h"
#include "ui/framework/recording_frame.h"

namespace tactivo {
namespace {

class MainFrame : public test::Recording<LFrameWindow> {
public:
    void OnInitDialog() override {
        // Recording's version logs "init" and does not go on to LFrameWindow's.
        Recording::OnInitDialog();
        // The table is handed over by address, so it is a member rather than a local. Its entry
        // ties Ctrl+S to 1003, the id that the menu entry and the toolbar button share.
        SetAccelerators(&table);
        BuildMenuBar({Submenu(QStringLiteral("File")), MenuItem(1003, QStringLiteral("Save")),
                      SubmenuEnd()});
        BuildToolbar({{1003, QIcon(), QStringLiteral("Save"), QStringLiteral("Save current setting")}});
    }
    AcceleratorTable table{{kKeyCtrl | 'S', 1003}};
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        frame.SetQuitHandler([this] { ++quits; });
        ASSERT_TRUE(frame.Create(nullptr));
        frame.Window()->resize(500, 400);
        // Creation has already run OnInitDialog, which logs "init"; tests that compare the whole
        // log need it empty.
        frame.log.clear();
    }
    // Declared before the frame and so destroyed after it, which keeps the recording opener in
    // place for the frame's whole life.
    test::UrlRecorder pages;
    MainFrame frame;
    int quits = 0;
};

// Claims any message it is registered for, which ends the processing there.
MessageResult Swallow(LDialog&, WordParam, LongParam, const HandlerEntry&) { return kHandled; }

TEST_F(FrameTest, AHandledCommandReachesNeitherFrameCommandsNorOnCommand) {
    frame.AddHandler(msg::kCommand, Swallow);
    frame.SendCommand(cmd::kHomePage);  // a frame command: would open a page
    frame.SendCommand(1003);            // the window's own
    EXPECT_TRUE(pages.urls.empty());
    // No "update" entry either: a swallowed command does not even refresh the controls.
    EXPECT_TRUE(frame.log.empty());
}

TEST_F(FrameTest, FrameCommandsAreCarriedOutAndTheRestReachOnCommand) {
    frame.SendCommand(cmd::kHomePage);
    frame.SendCommand(1003);
    ASSERT_EQ(pages.urls.size(), 1u);
    // The first "update" belongs to the home page command, which is carried out without an
    // OnCommand call. 1003 gives the other two entries.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"update", "command 1003 0", "update"}));
}

TEST_F(FrameTest, ExitRefusedByCanCloseLeavesTheWindowOpen) {
    frame.closeAnswer = false;
    frame.SendCommand(cmd::kExit);
    // Exit posts the close, so without this the window would still be open whatever CanClose
    // answered.
    QCoreApplication::processEvents();
    EXPECT_NE(frame.Window(), nullptr);
    EXPECT_EQ(quits, 0);
}

TEST_F(FrameTest, ExitClosesFromTheEventLoopAndQuits) {
    frame.Window()->show();
    frame.SendCommand(cmd::kExit);
    EXPECT_NE(frame.Window(), nullptr);  // the close is posted
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.Window(), nullptr);
    // Tells an ordinary exit from kQuietClose, which sets this flag.
    EXPECT_FALSE(frame.ClosingQuietly());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(SettingValueExists(u"MainWindow", u"X"));
}

TEST_F(FrameTest, QuietCloseAsksNoQuestions) {
    frame.SendMessage(msg::kQuietClose, 0, 0);
    // No processEvents is needed here: the quiet close is complete when SendMessage returns.
    EXPECT_EQ(frame.Window(), nullptr);
    EXPECT_TRUE(frame.ClosingQuietly());
    EXPECT_FALSE(frame.Logged("canclose"));
}

TEST_F(FrameTest, InfoBarGrowsTheWindowByTwentyUnitsAndHidingShrinksIt) {
    const int height = frame.Window()->height();
    // The bar's height is kept in dialog units, so its pixel height depends on the window's font
    // and is converted here.
    const int bar = DialogUnits::Of(*frame.Window()).Y(LInfoBar::kHeightDialogUnits);
    frame.ShowInfoBar(QStringLiteral("Record and edit practice sessions"), QStringLiteral("Try Sonaro"), 1010);
    EXPECT_EQ(frame.Window()->height(), height + bar);
    // QRect::bottom() is the last row inside the rectangle: top 380 and height 20 give 399. Adding
    // 1 gives the first row below the bar, where the status bar has to begin.
    EXPECT_EQ(frame.InfoBar()->geometry().bottom() + 1, frame.StatusBar()->geometry().top());
    frame.HideInfoBar();
    EXPECT_EQ(frame.Window()->height(), height);
}

TEST_F(FrameTest, InfoBarButtonSendsItsCommand) {
    frame.Window()->show();
    frame.ShowInfoBar(QStringLiteral("Offer"), QStringLiteral("Try it"), 1011);
    LInfoBar* bar = frame.InfoBar();
    // The click goes to the bar itself, at the centre of the area it reports for its button.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ButtonRect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.Logged("command 1011 0"));
    EXPECT_FALSE(frame.IsInfoBarShown());
}

// Searches all descendants and returns the first action whose text starts with textStart, or null,
// which a test can also use to show that an entry is absent.
QAction* FindAction(QWidget& root, const QString& textStart) {
    for (QAction* a : root.findChildren<QAction*>()) {
        if (a->text().startsWith(textStart)) return a;
    }
    return nullptr;
}

TEST_F(FrameTest, MenusShowShortcutNamesAndEndTheFirstPopupWithExit) {
    QMenuBar* bar = frame.GetMenu();
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().first()->text().toStdString(), "Save\tCtrl+S");
    // MainFrame lists just Save for this popup; the frame adds the Exit entry itself.
    EXPECT_EQ(file->actions().last()->text().toStdString(), "E&xit");
    QAction* contents = FindAction(*frame.Window(), QStringLiteral("&Help Contents"));
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->text().toStdString(), "&Help Contents\tF1");
    EXPECT_EQ(FindAction(*frame.Window(), QStringLiteral("&Install Optional")), nullptr);
}

TEST_F(FrameTest, ToolbarTooltipsCarryTheShortcutAndCommandsFlowFromButtons) {
    QToolButton* save = frame.Toolbar()->ButtonFor(1003);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip().toStdString(), "Save current setting (Ctrl+S)");
    frame.EnableCommand(1003, false);
    EXPECT_FALSE(save->isEnabled());
    // One EnableCommand call reaches both the button and the menu. The tab in the search text
    // picks the menu entry, whose text is "Save\tCtrl+S".
    EXPECT_FALSE(FindAction(*frame.Window(), QStringLiteral("Save\t"))->isEnabled());
    // A disabled button ignores click(), so the command has to be enabled again first.
    frame.EnableCommand(1003, true);
    save->click();
    EXPECT_TRUE(frame.Logged("command 1003 0"));
}

TEST_F(FrameTest, DeferredStartTimerWaitsUntilTheWindowIsNotMinimised) {
    frame.Window()->showMinimized();
    // While the window is minimised this message must leave the start pending; the same message
    // after showNormal then brings the single "deferred" entry.
    frame.SendMessage(msg::kTimer, LFrameWindow::kDeferredStartTimerId);
    frame.Window()->showNormal();
    frame.SendMessage(msg::kTimer, LFrameWindow::kDeferredStartTimerId);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(frame.log.begin(), frame.log.end(), "deferred"), 1);
}

TEST(FrameCaption, NamesTheProgramAndItsMaker) {
    EXPECT_EQ(LFrameWindow::Caption().toStdString(), "Tactivo by Orvalle Software");
}

}  // namespace
}  // namespace tactivo
