/*
 * Drives a frame window in two forms, the main window and a modal frame that RunFrameWindow keeps
 * in a nested event loop, and gives both their menus, bars and standard commands. Messages enter
 * through WindowProc; commands pass on to FrameCommand, where the two forms take different routes
 * to HandleFrameCommand and OnCommand. On a size change the bars are placed first and OnLayout
 * follows, because ContentRect is computed from the bars' current heights. Closing ends in
 * kDestroy, where a modal frame stops its loop and the main frame quits the application.
 */
#include "ui/framework/frame_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include "ui/framework/activity_code.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/frame_commands.h"
#include "ui/framework/frame_product.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/help_menus.h"
#include "ui/framework/info_bar.h"
#include "ui/framework/product_info.h"
#include "ui/framework/web_links.h"
#include "ui/framework/window_placement.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
// Dialog units follow the font: with a base of 6 by 13 pixels this is 280 * 6 / 4 = 420 by 240 *
// 13 / 8 = 390 pixels.
constexpr QSize kModalDefaultSizeDlu(280, 240);
constexpr QSize kModalMinimumSizeDlu(240, 200);

// One command can have several actions, in different menus, and all of them must change together.
// An action without a command answers -1, so -1 cannot serve as a command id here.
std::vector<QAction*> ActionsFor(const QWidget& window, int command) {
    std::vector<QAction*> found;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (ActionCommand(*action) == command) found.push_back(action);
    }
    return found;
}
}  // namespace

LFrameWindow::LFrameWindow() : madeAt_(std::chrono::steady_clock::now()) {
    SetKind(Kind::MainFrame);
}

LFrameWindow::~LFrameWindow() = default;

QString LFrameWindow::Caption() {
    return Tr("FrameWindow", "%1 by %2%3%4")
        .arg(QString::fromUtf16(kProductName), QString::fromUtf16(kMakerName), QString(), QString());
}

void LFrameWindow::SetAccelerators(const AcceleratorTable* table) {
    // The table is kept by pointer and must outlive its use by the frame. Null selects the empty
    // table, so the readers below can dereference accelerators_ without a check.
    accelerators_ = table ? table : &emptyTable_;
}

const AcceleratorTable& LFrameWindow::Accelerators() const { return *accelerators_; }

QString LFrameWindow::ShortcutNameFor(int command) const {
    const QString name = accelerators_->ShortcutFor(command);
    // F1 reaches the frame as kHelp from the window's key handling, without an accelerator, so the
    // menu can name it even when the table does not.
    if (name.isEmpty() && command == cmd::kHelpContents) return ShortcutName(vk::kF1);
    return name;
}

void LFrameWindow::InitFrame() {
    QDialog* window = Window();
    window->setWindowTitle(Caption());
    window->setWindowIcon(ProgramIcon());
    statusBar_ = new QStatusBar(Client());
    statusBar_->setSizeGripEnabled(false);
    SetControlId(*statusBar_, kStatusBarId);
    statusLabel_ = new QLabel(statusBar_);
    statusLabel_->setContentsMargins(4, 0, 4, 0);
    statusBar_->addWidget(statusLabel_, 1);
    infoBar_ = new LInfoBar(*this, Client());
    infoBar_->setFixedHeight(Units().Y(LInfoBar::kHeightDialogUnits));
    if (!IsModalFrame()) SetActivityCode(kActivityFrameReady);
}

void LFrameWindow::BuildMenuBar(const std::vector<MenuEntry>& popups) {
    if (!Window()) return;
    auto* menuBar = new QMenuBar(Window());
    const ShortcutLookup shortcuts = [this](int command) { return ShortcutNameFor(command); };
    AppendMenuEntries(*menuBar, popups, *this, shortcuts);
    const FrameProduct& product = CurrentFrameProduct();
    // Calling an empty std::function throws, hence the test for a program that installed no
    // distributor.
    const QString distributor = product.distributorName ? product.distributorName() : QString();
    AppendMenuEntries(*menuBar, IsModalFrame() ? ModalHelpMenu() : MainHelpMenu(distributor), *this,
                      shortcuts);
    const QList<QAction*> tops = menuBar->actions();
    // The exit entry goes to the end of the first popup, so the caller's order of popups decides
    // where it appears.
    if (!tops.isEmpty() && tops.first()->menu()) {
        AppendMenuEntries(*tops.first()->menu(),
                          {MenuItem(cmd::kExit, IsModalFrame() ? Tr("FrameWindow", "Close")
                                                               : Tr("FrameWindow", "E&xit"))},
                          *this, shortcuts);
    }
    SetMenuBar(menuBar);
}

void LFrameWindow::BuildToolbar(const std::vector<ToolbarButton>& ownButtons) {
    if (!Window() || toolbar_) return;
    toolbar_ = new LToolbar(*this, Client());
    toolbar_->Build(ownButtons, [this](int command) { return ShortcutNameFor(command); });
    toolbar_->show();
    PlaceFrameBars();
}

void LFrameWindow::EnableCommand(int command, bool enabled) {
    if (!Window()) return;
    for (QAction* action : ActionsFor(*Window(), command)) action->setEnabled(enabled);
}

void LFrameWindow::CheckCommand(int command, bool checked) {
    if (!Window()) return;
    for (QAction* action : ActionsFor(*Window(), command)) {
        // setChecked has no effect on an action that is not checkable. It emits toggled but not
        // triggered, so setting the mark does not send the command again.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void LFrameWindow::SetStatusText(const QString& text) {
    if (statusLabel_) statusLabel_->setText(text);
}

QString LFrameWindow::StatusText() const { return statusLabel_ ? statusLabel_->text() : QString(); }

void LFrameWindow::ShowInfoBar(const QString& message, const QString& buttonText, int command) {
    if (!infoBar_) return;
    infoBar_->SetContent(message, buttonText, command);
    if (infoBar_->isVisible()) return;
    // Shown before the window grows, so that the layout run by the resize already counts the bar.
    // A window 600 pixels high with a bar of 30 becomes 630 and the content keeps its height; a
    // maximized window cannot grow, so there the content gives up the 30.
    infoBar_->show();
    QDialog* window = Window();
    if (!window->isMaximized()) SetFrameSize(QSize(window->width(), window->height() + infoBar_->height()));
    PlaceFrameBars();
    OnLayout();
}

void LFrameWindow::HideInfoBar() {
    if (!infoBar_ || infoBar_->isHidden()) return;
    infoBar_->hide();
    QDialog* window = Window();
    if (!window->isMaximized()) SetFrameSize(QSize(window->width(), window->height() - infoBar_->height()));
    PlaceFrameBars();
    OnLayout();
}

void LFrameWindow::SetFrameSize(QSize size) {
    QDialog* window = Window();
    if (!window) return;
    if (IsModalFrame()) {
        window->resize(size);
    } else {
        // The main frame has a fixed size that only the program changes; a modal frame can be
        // resized by the user.
        window->setFixedSize(size);
    }
}

// isHidden rather than isVisible: a bar shown inside a window that is not yet on screen must
// already have its space reserved.
bool LFrameWindow::IsInfoBarShown() const { return infoBar_ && !infoBar_->isHidden(); }

QRect LFrameWindow::ContentRect() const {
    QWidget* client = Client();
    if (!client) return {};
    int top = toolbar_ ? toolbar_->height() : 0;
    int bottom = client->height();
    if (statusBar_) bottom -= statusBar_->height();
    if (IsInfoBarShown()) bottom -= infoBar_->height();
    // With a client area 400 high, a toolbar of 40, a status bar of 20 and an info bar of 30, the
    // content starts at 40 and is 310 high. In a window too low for its bars the height is 0, not
    // negative.
    return QRect(0, top, client->width(), std::max(0, bottom - top));
}

void LFrameWindow::PlaceFrameBars() {
    QWidget* client = Client();
    if (!client) return;
    const int w = client->width();
    int bottom = client->height();
    if (toolbar_) toolbar_->setGeometry(0, 0, w, toolbar_->sizeHint().height());
    if (statusBar_) {
        const int h = statusBar_->sizeHint().height();
        bottom -= h;
        statusBar_->setGeometry(0, bottom, w, h);
    }
    if (IsInfoBarShown()) {
        bottom -= infoBar_->height();
        infoBar_->setGeometry(0, bottom, w, infoBar_->height());
    }
}

void LFrameWindow::ShowMoreMenu() {
    // popup() returns while the menu is still open, so the menu lives on the heap and is deleted
    // when it closes.
    auto* menu = new QMenu(Window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AppendMenuEntries(*menu, MoreMenu(), *this, nullptr);
    QPoint at = QCursor::pos();
    if (toolbar_) {
        if (QToolButton* button = toolbar_->ButtonFor(cmd::kMoreMenu)) {
            at = button->mapToGlobal(QPoint(0, button->height()));
        }
    }
    menu->popup(at);
}

bool LFrameWindow::HandleFrameCommand(int id) {
    // The program's table is asked first, so an entry there replaces the frame's own handling of
    // the same id below.
    const auto& programCommands = CurrentFrameProduct().commands;
    if (const auto found = programCommands.find(id); found != programCommands.end()) {
        found->second(Window());
        return true;
    }
    switch (id) {
        case cmd::kHelpContents:
            OnHelp();
            return true;
        case cmd::kMoreMenu:
            ShowMoreMenu();
            return true;
        case cmd::kExit:
            // A modal frame's "Close" is its Cancel.
            if (IsModalFrame()) {
                PostCommand(kIdCancel);
            } else {
                // kClose asks CanClose, so the exit command can be refused just like the window's
                // close button.
                SendMessage(msg::kClose);
            }
            return true;
        case cmd::kOptionalTools:
        case cmd::kBetaFeedback:
            return true;  // nothing to offer in this build
        case cmd::kSuite:
        case cmd::kAbout:
            return true;  // the program's windows, where it installed none
        default:
            // False for an id that is no link either; FrameCommand then hands the command to
            // OnCommand.
            return OpenLinkCommand(id);
    }
}

void LFrameWindow::OnCommand(int id, int) {
    // A modal frame's own commands arrive here first; what it does not know, the frame does.
    if (IsModalFrame()) HandleFrameCommand(id);
}

void LFrameWindow::EndDialog(int result) {
    if (!IsModalFrame()) return;  // the main frame is modeless
    // Stored before the window goes, since RunFrameWindow returns this value once the loop has
    // stopped.
    modalResult_ = result;
    DestroyWindow();
}

MessageResult LFrameWindow::FrameCommand(WordParam word, LongParam param) {
    // A modal frame is a dialog here: OK, Cancel, Help, then OnCommand.
    if (IsModalFrame()) return BaseMessageHandling(msg::kCommand, word, param);
    if (Handlers().Has(msg::kCommand)) {
        // Registered handlers come before the frame's own commands. Only kNotHandled lets the
        // command continue; any other result ends it here.
        const MessageResult r = Handlers().Walk(*this, msg::kCommand, word, param);
        if (r != kNotHandled) return r;
    }
    HideBalloonTip();
    const int id = CommandId(word);
    // A command can run inside another one, so the outer activity code is put back afterwards
    // instead of being cleared.
    const int outerActivity = ActivityCode();
    SetActivityCode(id);
    if (!HandleFrameCommand(id)) OnCommand(id, CommandCode(word));
    SetActivityCode(outerActivity);
    // The command may have destroyed the window.
    if (Window()) UpdateControls();
    return 1;
}

void LFrameWindow::OnFrameDestroy() {
    if (IsModalFrame()) {
        SavePlacement(placementSubkey_);
        // There is no loop yet when the frame ends during its start; RunFrameWindow checks for a
        // missing window in that case.
        if (modalLoop_) modalLoop_->quit();
        return;
    }
    SetActivityCode(kActivityDestroying);
    // A window that closes before it was ever shown (the sounds were missing) was never
    // placed: what is stored stays.
    if (Window() && Window()->isVisible()) SavePlacement(QStringLiteral("MainWindow"));
    if (const FrameProduct& product = CurrentFrameProduct(); product.mainFrameClosed) {
        product.mainFrameClosed(std::chrono::steady_clock::now() - madeAt_);
    }
    if (quitHandler_) {
        quitHandler_();
    } else {
        // Queued, so that the rest of the kDestroy handling finishes before the application is
        // told to quit.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

MessageResult LFrameWindow::WindowProc(MessageId message, WordParam word, LongParam param) {
    QDialog* window = Window();
    switch (message) {
        case msg::kInitDialog: {
            // The bars are made before the base handling so that code run from there can use them,
            // and placed after it so that a toolbar built meanwhile is included.
            InitFrame();
            const MessageResult r = BaseMessageHandling(message, word, param);
            PlaceFrameBars();
            return r;
        }
        case msg::kCommand:
            return FrameCommand(word, param);
        case msg::kClose:
            if (CanClose()) {
                normalClose_ = true;
                // Posted, so the window is destroyed only after the handler that asked for the
                // close has returned. The param of 1 marks a close that CanClose agreed to; with
                // 0, kQuietClose also sets closingQuietly_.
                PostMessage(msg::kQuietClose, 0, 1);
            }
            return 1;
        case msg::kQuietClose:
            if (param == 0) closingQuietly_ = true;
            DestroyWindow();
            return 1;
        case msg::kEndSession:
            // A word of 0 leaves the window open; otherwise it is destroyed without asking
            // CanClose.
            if (word != 0) {
                closingQuietly_ = true;
                DestroyWindow();
            }
            return 0;
        case msg::kDestroy:
            OnFrameDestroy();
            return BaseMessageHandling(message, word, param);
        case msg::kSize:
            // No taskbar flashing to stop: Qt ends an alert when the window is activated.
            if (word != kSizeMinimized) {
                PlaceFrameBars();
                OnLayout();
            }
            return BaseMessageHandling(message, word, param);
        case msg::kTimer:
            if (word == kDeferredStartTimerId) {
                // While the window is minimized the timer keeps running and the next tick tries
                // again. It is killed before the message is sent, so a slow start is not begun a
                // second time.
                if (!window->isMinimized()) {
                    KillTimer(kDeferredStartTimerId);
                    SendMessage(msg::kDeferredStart);
                }
                return 0;
            }
            return BaseMessageHandling(message, word, param);
        case msg::kShowRequest:
            // A minimized window can still be marked maximized; showNormal would lose that state.
            if (window->isMaximized()) {
                window->showMaximized();
            } else {
                window->showNormal();
            }
            window->raise();
            window->activateWindow();
            return 1;
        default:
            return BaseMessageHandling(message, word, param);
    }
}

int RunFrameWindow(const QString& subkey, LFrameWindow& frame, QWidget* owner) {
    // Set before Create, because InitFrame already depends on the kind of frame.
    frame.SetKind(LFrameWindow::Kind::ModalFrame);
    frame.placementSubkey_ = subkey;
    // The answer for a frame that is destroyed without EndDialog.
    frame.modalResult_ = kIdCancel;
    if (!frame.Create(owner)) return kIdCancel;
    QDialog* window = frame.Window();
    const DialogUnits units = frame.Units();
    RestoreFramePlacement(subkey, *window, owner,
                          units.Size(kModalDefaultSizeDlu.width(), kModalDefaultSizeDlu.height()),
                          units.Size(kModalMinimumSizeDlu.width(), kModalMinimumSizeDlu.height()));
    // The owner takes no input while the frame runs, as if disabled, without greying out.
    window->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    frame.SendMessage(msg::kDeferredStart);
    // The deferred start may have ended the frame, and then the window pointer taken above must
    // not be used.
    if (!frame.Window()) return frame.modalResult_;
    if (window->windowState() & Qt::WindowMaximized) {
        window->showMaximized();
    } else {
        window->show();
    }
    QEventLoop loop;
    frame.modalLoop_ = &loop;
    // If showing the window already destroyed it, kDestroy came before there was a loop to quit,
    // and exec would wait without end.
    if (frame.Window()) loop.exec();
    frame.modalLoop_ = nullptr;
    return frame.modalResult_;
}

}  // namespace tactivo
