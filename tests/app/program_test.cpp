/*
 * Drives the program's window placement, instance hand-over, quiet session end and start without a
 * display. The first tests work on a main window inside this process, which the fixture opens and
 * PlaceMainWindow then positions from the stored settings, so settings must be written before
 * those calls. The later ones start the built program as real processes and judge it by exit code,
 * error output and stored settings. Timers and elapsed-time guards bound most of the waits, so a
 * hang shows up as a failure.
 */
#include "app/program.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QLocalSocket>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

#include "app/display_check.h"
#include "app/instance_window.h"
#include "base/event_loop.h"
#include "engine/metronome_engine.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "ui/framework/frame_commands.h"
#include "ui/framework/info_bar.h"
#include "ui/framework/toolbar.h"
#include "ui/maker/companion_programs.h"
#include "ui/maker/maker_frame_product.h"
#include "ui/frontpanel/front_panel_fixture.h"

namespace tactivo {
namespace {

// The available geometry leaves out areas such as panels and docks, so expected positions are
// relative to it and not to the full screen.
struct ProgramWindow : test::FrontPanelFixture {
    QRect Desktop() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(ProgramWindow, NothingStoredCentresTheWindowOnTheDesktop) {
    Open();
    PlaceMainWindow(*window, false);
    const QRect placed = window->Window()->frameGeometry();
    // Within a few pixels: the window may grow a little for its bars once shown.
    EXPECT_NEAR(placed.center().x(), Desktop().center().x(), 8);
    EXPECT_NEAR(placed.center().y(), Desktop().center().y(), 8);
    EXPECT_GE(window->Window()->width(), window->DefaultClientSize().width());
}

// Only the coordinate that lies outside is changed. On a desktop whose left edge is 0, the stored
// (-5000, 20) becomes (0, 20).
TEST_F(ProgramWindow, PositionFarOutsideIsMovedBackInside) {
    WriteSettingInt(u"MainWindow", u"X", -5000);
    WriteSettingInt(u"MainWindow", u"Y", 20);
    Open();
    PlaceMainWindow(*window, false);
    EXPECT_EQ(window->Window()->pos(), QPoint(Desktop().left(), 20));
}

// The same stored position as in the test before, but with a Height beside it: now x stays at
// -5000. The presence of the height is what switches the correction off.
TEST_F(ProgramWindow, StoredHeightKeepsThePositionAsStored) {
    WriteSettingInt(u"MainWindow", u"X", -5000);
    WriteSettingInt(u"MainWindow", u"Y", 20);
    WriteSettingInt(u"MainWindow", u"Height", 300);
    Open();
    PlaceMainWindow(*window, false);
    EXPECT_EQ(window->Window()->pos(), QPoint(-5000, 20));
}

// The panel is laid out for the size it is given: the user cannot drag it smaller or larger,
// and the info bar still makes room for itself.
TEST_F(ProgramWindow, MainWindowKeepsTheSizeItIsGiven) {
    Open();
    PlaceMainWindow(*window, false);
    QDialog* dialog = window->Window();
    const QSize placed = dialog->size();
    // Equal minimum and maximum sizes are what stop the user from resizing, so both limits have to
    // move whenever the program itself changes the size.
    EXPECT_EQ(dialog->minimumSize(), placed);
    EXPECT_EQ(dialog->maximumSize(), placed);

    window->ShowInfoBar(QStringLiteral("Offer"), QStringLiteral("Try it"), 1010);
    // The bar adds its own height and leaves the width alone: a bar 40 high on a panel 300 high
    // gives 340. Hiding it must bring back the exact first size, or repeated offers would make the
    // window creep.
    const QSize taller(placed.width(), placed.height() + window->InfoBar()->height());
    EXPECT_EQ(dialog->size(), taller);
    EXPECT_EQ(dialog->minimumSize(), taller);
    EXPECT_EQ(dialog->maximumSize(), taller);
    window->HideInfoBar();
    EXPECT_EQ(dialog->size(), placed);
    EXPECT_EQ(dialog->maximumSize(), placed);
}

TEST_F(ProgramWindow, ShowRequestRestoresAMinimisedWindow) {
    Open();
    // The second argument asks for a minimised start, which the assertion below confirms before
    // anything is sent.
    PlaceMainWindow(*window, true);
    ASSERT_TRUE(window->Window()->isMinimized());
    InstanceWindow instance(InstanceWindow::DefaultName() + QStringLiteral("-restore"));
    ASSERT_TRUE(instance.Create());
    ConnectInstanceWindow(instance, *window);

    bool sent = false;
    // The request is posted from another thread because this one has to run the event loop that
    // answers it. The plain bool is read only after join, so it needs no lock.
    std::thread later([&] { sent = PostShowRequest(instance.name()); });
    QElapsedTimer guard;
    guard.start();
    while (window->Window()->isMinimized() && guard.elapsed() < 5000) QTest::qWait(10);
    later.join();
    EXPECT_TRUE(sent);
    EXPECT_FALSE(window->Window()->isMinimized());
    EXPECT_TRUE(window->Window()->isVisible());
}

// Two real processes: the second start hands over to the first and ends at once with 0.
QAction* MenuAction(QWidget& menus, const QString& text) {
    // Qt keeps the shortcut in the action text, so "Save\tCtrl+S" has to match "Save". The text
    // must otherwise be equal, including any "&" mnemonic, and the first match wins.
    for (QAction* action : menus.findChildren<QAction*>()) {
        // The shortcut follows a tab.
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text) return action;
    }
    return nullptr;
}

// How each modal window of the program is opened, as a user opens it.
struct ModalWindowCase {
    const char* name;
    std::function<void(MainWindow&)> open;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const ModalWindowCase& c, std::ostream* os) { *os << c.name; }

// A failed ASSERT returns from this helper only, not from the test that called it. The test then
// notices the missing window through its own modalWasOpen check.
void TriggerMenuItem(MainWindow& window, const char* text) {
    QAction* action = MenuAction(*window.GetMenu(), QString::fromUtf8(text));
    ASSERT_NE(action, nullptr) << text;
    action->trigger();
}

// Most entries do not return until their modal window has closed, because triggering the action
// runs that window's event loop. They must therefore be called from a timer, with another timer
// already set to end the session.
const ModalWindowCase kModalWindows[] = {
    {"AboutBoxFromTheHelpMenu", [](MainWindow& w) { TriggerMenuItem(w, "&About Tactivo..."); }},
    {"AboutBoxFromTheMoreMenu",
     [](MainWindow& w) {
         // The click opens a popup menu, which is then the active popup widget. Its entry carries
         // no "&", unlike the one in the Help menu.
         w.Toolbar()->ButtonFor(cmd::kMoreMenu)->click();
         QWidget* more = QApplication::activePopupWidget();
         ASSERT_NE(more, nullptr);
         QAction* about = MenuAction(*more, QStringLiteral("About Tactivo..."));
         ASSERT_NE(about, nullptr);
         about->trigger();
     }},
    {"SuiteDialogFromTheToolbar", [](MainWindow& w) { w.Toolbar()->ButtonFor(cmd::kSuite)->click(); }},
    {"NotInstalledMessageFromTheLaunchMenu",
     [](MainWindow& w) { TriggerMenuItem(w, "Sonaro Audio Editor"); }},
    {"PresetDialogFromSave", [](MainWindow& w) { TriggerMenuItem(w, "Save"); }},
    {"PresetListFromLoad", [](MainWindow& w) { TriggerMenuItem(w, "Load"); }},
    {"OptionsSheetFromTheFileMenu", [](MainWindow& w) { TriggerMenuItem(w, "Options..."); }},
    {"SoundPageFromTheToolsMenu", [](MainWindow& w) { TriggerMenuItem(w, "Select sounds..."); }},
    {"SoundLibraryFromTheToolsMenu",
     [](MainWindow& w) { TriggerMenuItem(w, "Download Samples from Orvalle Sound Library..."); }},
};

class QuietCloseWithModalWindow : public ProgramWindow,
                                  public testing::WithParamInterface<ModalWindowCase> {};

// The session ends (SIGTERM, SIGHUP, the session manager) while a modal window opened from the
// main window runs its own event loop. The program's event loop must end normally, the main
// window going only after that loop has returned to the handler that opened it.
TEST_P(QuietCloseWithModalWindow, EndsTheProgramNormally) {
    // With this starter every launch reports failure, so no other program is really started. The
    // former starter is kept because the setting is global and has to be put back for later tests.
    const ProcessStarter previous = SetProcessStarter([](const QString&, const QStringList&) { return false; });
    SetFrameProduct(MakerFrameProduct());  // the about box and the suite, as the program has them
    Open();
    PlaceMainWindow(*window, false);
    // A QPointer turns null by itself when the dialog is destroyed, so it can be checked
    // afterwards without touching freed memory.
    QPointer<QDialog> mainDialog = window->Window();
    // Qt counts nested event loops: 1 is the exec call below and 2 a modal window's loop inside
    // it. The start value -1 means that the dialog was never destroyed.
    int levelWhenGone = -1;
    QObject::connect(mainDialog, &QObject::destroyed,
                     [&] { levelWhenGone = QThread::currentThread()->loopLevel(); });
    bool modalWasOpen = false;
    // Control enters the modal window's loop here and stays there. The 300 ms timer then fires
    // inside that nested loop, which is the situation under test.
    QTimer::singleShot(0, [&] { GetParam().open(*window); });
    QTimer::singleShot(300, [&] {
        modalWasOpen = QApplication::activeModalWidget() != nullptr;
        EndSessionQuietly(*window);
    });
    // Exit code 7 sets a close that hung apart from a normal end with 0.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });  // a close that never came

    const int code = QApplication::exec();
    // Deletions requested with deleteLater may still be queued when exec returns. Delivering them
    // here makes the pointer checks below see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetProcessStarter(previous);
    SetFrameProduct({});

    EXPECT_TRUE(modalWasOpen);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(window->Window(), nullptr);
    EXPECT_TRUE(mainDialog.isNull());
    EXPECT_EQ(levelWhenGone, 1) << "the main window went inside a nested event loop";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(SettingValueExists(u"MainWindow", u"X"));
}

INSTANTIATE_TEST_SUITE_P(EveryModalWindow, QuietCloseWithModalWindow, testing::ValuesIn(kModalWindows),
                         [](const testing::TestParamInfo<ModalWindowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SecondStart, HandsOverToTheRunningCopyAndEndsWithZero) {
    test::FreshSettingsFolders folders;
    // Stored before the first process starts, so that the copy finds the silent device among its
    // settings.
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Silent Output");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets both copies create windows on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString program = QStringLiteral(TACTIVO_BINARY_DIR "/tactivo");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {QStringLiteral("-sevendays")});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy is ready once its instance window answers.
    QElapsedTimer guard;
    guard.start();
    bool ready = false;
    // A fresh socket is used for each attempt. The loop also ends when the first process dies, so
    // a crash at start fails at once with its error output and not after 20 seconds.
    while (!ready && guard.elapsed() < 20000 && first.state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(InstanceWindow::DefaultName());
        ready = probe.waitForConnected(200);
        if (!ready) QTest::qWait(50);
    }
    ASSERT_TRUE(ready) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000)) << "a second copy that ran on would never end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Handing over must leave the first copy running; only the terminate call below ends it.
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running copy ends quietly on SIGTERM and keeps its place.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(SettingValueExists(u"MainWindow", u"X"));
}

TEST(StartWithoutDisplay, SaysSoInOneLineNamingTheTerminalProgramBesideIt) {
    const struct {
        const char* what;
        const char* display;  // null: no display in the environment at all
    } cases[] = {{"no display set", nullptr}, {"a display that is not there", ":65000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Variables inherited from the test run would otherwise choose a platform or a display for
        // the child process.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
        // The first case leaves all three variables unset. The second names a display and forces
        // the xcb platform, so the failure comes from connecting and not from a missing setting.
        if (c.display) {
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        QProcess start;
        start.setProcessEnvironment(env);
        start.start(QStringLiteral(TACTIVO_BINARY_DIR "/tactivo"), {});
        ASSERT_TRUE(start.waitForFinished(20000));
        // make run tells this status from any other end and plays in the terminal instead.
        EXPECT_EQ(start.exitCode(), kNoDisplayExitCode);
        // Trimming removes the final line break, so any break still found means a second line of
        // output.
        const QString said = QString::fromLocal8Bit(start.readAllStandardError()).trimmed();
        EXPECT_FALSE(said.contains('\n')) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral("run: " TACTIVO_BINARY_DIR "/tactivo-cli play"))) << said.toStdString();
    }
}

TEST(StartWithoutDisplay, NamesThePlainCommandWhenNoTerminalProgramIsBeside) {
    // The folder given does not exist, so no terminal program can be found in it and the message
    // falls back to the bare command name without a path.
    EXPECT_EQ(NoDisplayMessage("/nonexistent-folder"),
              "tactivo: cannot open a display; to use Tactivo in a terminal, run: tactivo-cli play");
}

}  // namespace
}  // namespace tactivo
