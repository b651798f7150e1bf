#pragma once

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

#include "ui/framework/accelerator_table.h"
#include "ui/framework/info_bar.h"
#include "ui/framework/l_dialog.h"
#include "ui/framework/menu_builder.h"
#include "ui/framework/toolbar.h"

class QEventLoop;

namespace tactivo {

// A top-level program window: an LDialog with a menu bar, a toolbar, a status bar, an info
// bar and the Help menu. The main window is one (Create, shown by start-up); the list
// windows are run modally with RunFrameWindow.
//
// Lifecycle: the owner constructs the object and calls Create (or RunFrameWindow). At
// kInitDialog the frame sets the caption and icon and makes the status bar and the hidden
// info bar; then the subclass's OnInitDialog builds menus (BuildMenuBar) and toolbar
// (BuildToolbar) and its controls, which go into Client(). Closing (close box, command 801)
// asks CanClose, then posts kQuietClose with long parameter 1 to itself; kQuietClose with 0,
// or a session end, closes without questions. At kDestroy the main frame saves its
// placement under "MainWindow", tells the installed FrameProduct how long it was open and
// asks the application to quit; a modal frame saves under its own subkey and ends its loop. The object outlives the
// window and is destroyed by its owner.
//
// Commands: handlers registered for kCommand come first. The main frame then carries out
// the frame commands (help, links, close, ..., and those of the installed FrameProduct: about,
// suite) and hands every other id to
// OnCommand; a modal frame gives OK, Cancel and Help their dialog meaning and carries out
// the frame commands in the fallback of OnCommand, where "Close" posts Cancel. Either way
// UpdateControls follows.
class LFrameWindow : public LDialog {
public:
    static constexpr int kDeferredStartTimerId = 997;
    static constexpr int kStatusBarId = -1;

    LFrameWindow();
    ~LFrameWindow() override;

    // Builds the menu bar from a table of popups, adds the Help popup and puts "E&xit" (or
    // "Close") at the end of the first popup. Call from OnInitDialog, after SetAccelerators.
    void BuildMenuBar(const std::vector<MenuEntry>& popups);
    void BuildToolbar(const std::vector<ToolbarButton>& ownButtons);
    // The window's shortcuts (it keeps the pointer); menus and toolbar show their names.
    void SetAccelerators(const AcceleratorTable* table);
    const AcceleratorTable& Accelerators() const;
    // The shortcut name shown for a command: from the table, and F1 for Help.
    QString ShortcutNameFor(int command) const;

    // Enabled and checked states of a command in menus and toolbar alike.
    void EnableCommand(int command, bool enabled);
    void CheckCommand(int command, bool checked);

    LToolbar* Toolbar() const { return toolbar_; }
    QStatusBar* StatusBar() const { return statusBar_; }
    LInfoBar* InfoBar() const { return infoBar_; }
    void SetStatusText(const QString& text);
    QString StatusText() const;

    // Shows the info bar (and makes the window taller unless it is maximised); hiding
    // reverses both. Showing it again while shown only replaces its content.
    void ShowInfoBar(const QString& message, const QString& buttonText, int command);
    void HideInfoBar();
    bool IsInfoBarShown() const;

    // Sizes the window. The main frame has no sizing border, as its layout is made for the
    // size the program gives it: this (and the info bar) is how its size changes.
    void SetFrameSize(QSize size);

    // The part of Client() between the toolbar and the info bar or status bar.
    QRect ContentRect() const;
    bool ClosingQuietly() const { return closingQuietly_; }
    bool IsModalFrame() const { return WindowKind() == Kind::ModalFrame; }
    const QString& PlacementSubkey() const { return placementSubkey_; }
    // What the main frame does at kDestroy to end the program; by default it asks the
    // application's event loop to quit.
    void SetQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

    // "Tactivo by Orvalle Software".
    static QString Caption();

    // Carries out a frame command; false if id is not one.
    bool HandleFrameCommand(int id);

    void OnCommand(int id, int code) override;
    void EndDialog(int result) override;
    MessageResult WindowProc(MessageId message, WordParam word, LongParam param) override;

private:
    friend int RunFrameWindow(const QString& subkey, LFrameWindow& frame, QWidget* owner);
    MessageResult FrameCommand(WordParam word, LongParam param);
    void InitFrame();
    void OnFrameDestroy();
    void PlaceFrameBars();
    void ShowMoreMenu();

    AcceleratorTable emptyTable_;
    const AcceleratorTable* accelerators_ = &emptyTable_;
    QPointer<LToolbar> toolbar_;
    QPointer<QStatusBar> statusBar_;
    QPointer<QLabel> statusLabel_;
    QPointer<LInfoBar> infoBar_;
    std::chrono::steady_clock::time_point madeAt_;
    bool closingQuietly_ = false;
    bool normalClose_ = false;
    QString placementSubkey_ = QStringLiteral("MainWindow");
    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = kIdCancel;
    std::function<void()> quitHandler_;
};

// Runs frame modally over owner until its window is gone: the window is created, its
// placement restored from subkey (280 x 240 dialog units by default, at least 240 x 200;
// a stored size below the minimum is corrected in the settings), the owner blocked, and
// kDeferredStart sent after initialisation. Returns the EndDialog result (2 if none).
int RunFrameWindow(const QString& subkey, LFrameWindow& frame, QWidget* owner);

}  // namespace tactivo
