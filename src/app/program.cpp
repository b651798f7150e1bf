#include "app/program.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include "app/instance_window.h"
#include "app/session_end.h"
#include "app/startup_lock.h"
#include "app/window_placement.h"
#include "base/clock.h"
#include "engine/metronome_engine.h"
#include "settings/settings_store.h"
#include "ui/framework/activity_code.h"
#include "ui/framework/frame_window.h"
#include "ui/framework/info_bar.h"
#include "ui/framework/key_router.h"
#include "ui/framework/modal_windows.h"
#include "ui/framework/program_style.h"
#include "ui/frontpanel/main_window.h"
#include "ui/maker/maker_frame_product.h"
#include "ui/maker/splash_window.h"
#include "ui/qt_event_host.h"

namespace tactivo {
namespace {

constexpr std::u16string_view kPlacementKey = u"MainWindow";
// How often a minimised reminder start looks whether the user has restored the window yet.
constexpr int kReminderPollMs = 250;

std::optional<int> StoredInt(std::u16string_view name) {
    if (!SettingValueExists(kPlacementKey, name)) return std::nullopt;
    return ReadSettingInt(kPlacementKey, name, 0);
}

// The engine and the queue its player posts to live until the process ends. Function statics
// die in the reverse order of their making: RunProgram makes this host before the first
// MetronomeEngine::Instance() makes the engine, so at exit the engine (and its player's threads)
// goes first and nothing can post to a host already gone.
QtEventHost& ProgramEventHost() {
    static QtEventHost host;
    return host;
}

}  // namespace

void ConnectInstanceWindow(InstanceWindow& instance, MainWindow& window) {
    QObject::connect(&instance, &InstanceWindow::showRequested,
                     [&window] { window.SendMessage(msg::kShowRequest); });
    QObject::connect(&instance, &InstanceWindow::closeRequested, [&window] {
        AfterModalWindowsClose([&window] {
            if (window.Window()) window.PostMessage(msg::kQuietClose, 0, 0);
        });
    });
}

void EndSessionQuietly(MainWindow& window) {
    AfterModalWindowsClose([&window] {
        if (window.Window()) window.PostMessage(msg::kEndSession, 1);
    });
}

void PlaceMainWindow(MainWindow& window, bool minimised) {
    QDialog* dialog = window.Window();
    QSize size = window.DefaultClientSize();
    if (QMenuBar* menu = window.GetMenu()) size.rheight() += menu->sizeHint().height();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    const StoredMainPlacement stored{StoredInt(u"X"), StoredInt(u"Y"),
                                 SettingValueExists(kPlacementKey, u"Height")};
    const QRect placed = tactivo::PlaceMainWindow(desktop, size, stored);
    window.SetFrameSize(placed.size());
    dialog->move(placed.topLeft());
    if (minimised) {
        dialog->showMinimized();
    } else {
        dialog->show();
    }
}

int RunProgram(const ProgramOptions& options, StartupLock& startupLock) {
    UseProgramStyle();
    KeyRouter::Install();
    QPointer<LSplashWindow> splash;
    if (!options.reminder) {
        splash = new LSplashWindow;
        splash->ShowCentred();
    }

    SetFrameProduct(MakerFrameProduct());
    QtEventHost& host = ProgramEventHost();
    MetronomeEngine::SetInstanceUiQueue(host);
    MainWindow mainWindow(MetronomeEngine::Instance(), host, SystemClock());

    InstanceWindow instance;
    instance.Create();
    if (!mainWindow.Create(nullptr)) return 0;
    ConnectInstanceWindow(instance, mainWindow);

    // The session ending, or a signal to end: close quietly, saving the placement as always.
    SessionEndWatcher sessionEnd([&] { EndSessionQuietly(mainWindow); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [&] { EndSessionQuietly(mainWindow); });

    // A window whose sounds are missing has said so and is closing: it is never shown.
    if (mainWindow.EngineAttached()) {
        PlaceMainWindow(mainWindow, options.reminder);
        if (options.reminder) mainWindow.SetTimer(LFrameWindow::kDeferredStartTimerId, kReminderPollMs);
    }
    // Where no window manager keeps the splash on top, it would vanish behind the new window.
    if (splash) splash->raise();
    startupLock.Release();

    SetActivityCode(kActivityRunning);
    if (!options.reminder && mainWindow.EngineAttached()) mainWindow.SendMessage(msg::kDeferredStart);
    if (mainWindow.Window()) QApplication::exec();

    QCoreApplication::removePostedEvents(nullptr);
    SetActivityCode(kActivityEnded);
    return 0;
}

}  // namespace tactivo
