#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

#include "ui/framework/dialog_units.h"
#include "ui/framework/key_handler.h"
#include "ui/framework/message_handler_list.h"
#include "ui/framework/window_message.h"

class QMenuBar;
class QTimer;
class QWidget;

namespace tactivo {

class LBalloonTip;
class DialogWindow;

// The base of every window of the program: an object bound to a Qt window that routes the
// window's messages to its virtual operations and to handlers registered at run time.
//
// Lifecycle: the owner constructs the object, then Create (modeless), CreateChild (a page
// inside another window) or DoModal makes the window; kInitDialog runs OnInitDialog with
// Initialising() true. Window() is null before that and again after kDestroy, which
// OnDestroy sees as the last message. The object outlives its window and is destroyed by
// its owner; destroying it first destroys a window still present. All on the UI thread.
//
// Routing: every message goes to WindowProc; the shared part, BaseMessageHandling, first walks
// the handler list, then gives OK (1), Cancel (2), Help (9) and other commands their fixed
// shape. Controls send their commands through command_bridge.h. The packed parameters stay in
// the framework: feature windows override the virtual operations below or add typed handlers.
class LDialog {
public:
    LDialog();
    virtual ~LDialog();
    LDialog(const LDialog&) = delete;
    LDialog& operator=(const LDialog&) = delete;

    // Makes the top-level window (owned by owner, which may be null) and initialises it;
    // the window is not shown. False if it already exists.
    bool Create(QWidget* owner);
    // Makes the window as a child widget of parent (property pages, embedded panels).
    bool CreateChild(QWidget* parent);
    // Creates, shows modal over owner and waits until EndDialog; its result (2 if the window
    // went away otherwise). The window is destroyed before it returns.
    int DoModal(QWidget* owner);
    // Sends kDestroy and deletes the window; nothing if there is none.
    void DestroyWindow();

    QDialog* Window() const;
    // Where controls go: the window itself, or the area below a frame's menu bar.
    QWidget* Client() const;
    // The object bound to the window that holds widget; null if none.
    static LDialog* FromWidget(const QWidget* widget);

    MessageResult SendMessage(MessageId message, WordParam word = 0, LongParam param = 0);
    // Delivered later from the event loop; dropped if the window is gone by then.
    void PostMessage(MessageId message, WordParam word = 0, LongParam param = 0);
    MessageResult SendCommand(int id, int code = kCodeClicked, QWidget* control = nullptr);
    void PostCommand(int id, int code = kCodeClicked, QWidget* control = nullptr);
    // The message WindowProc is handling (the innermost one when sends nest).
    MessageId CurrentMessage() const { return currentMessage_; }
    bool Initialising() const { return initialising_; }
    bool IsModal() const { return modalRunning_; }

    void AddHandler(MessageId message, MessageCallback callback, void* context = nullptr,
                    LongParam extra = 0);
    bool RemoveHandler(MessageId message, MessageCallback callback, void* context = nullptr);
    MessageHandlerList& Handlers() { return handlers_; }

    // Typed handlers, walked with the others in the order added. True means handled: the walk
    // and the base's own handling of the message stop there.
    using CommandHandler = bool (*)(LDialog& window, int id, int code);
    using NotifyHandler = bool (*)(LDialog& window, const NotifyInfo& info);
    void AddCommandHandler(CommandHandler handler);
    void AddNotifyHandler(NotifyHandler handler);
    bool RemoveNotifyHandler(NotifyHandler handler);

    LKeyHandler& KeyHandler() { return *keyHandler_; }
    // handler must outlive the window; null restores the embedded one.
    void SetKeyHandler(LKeyHandler* handler);

    // An input error next to a field: a balloon pointing at the centre of control, closing
    // after 15 s or at the next key, click, command, move or resize. Also moves the focus
    // there. One at a time.
    void ShowBalloonTip(QWidget* control, const QString& text);
    void HideBalloonTip();
    bool IsBalloonTipShown() const;

    // Window timers: repeating, reported as kTimer with the id until killed.
    void SetTimer(int id, int intervalMs);
    void KillTimer(int id);

    // The control given this id through command_bridge.h, inside this window.
    QWidget* Control(int id) const;
    DialogUnits Units() const;

    virtual void OnInitDialog();                         // create and fill controls
    virtual void OnDestroy();
    virtual void OnDeferredStart();                      // once, after start-up
    virtual bool OnOK();                                 // validate; true closes with 1
    virtual bool CanClose();                             // true allows Cancel and closing
    virtual void OnHelp();                               // opens the topic "index"
    virtual void UpdateControls();                       // enabled and checked states
    virtual void OnCommand(int id, int code);
    virtual void OnTimer(int id);                        // a window timer of SetTimer fired
    virtual void Cancel();                               // EndDialog(2)
    virtual void EndDialog(int result);                  // ends DoModal; else nothing
    virtual void SavePlacement(const QString& subkey);
    virtual QMenuBar* GetMenu();
    virtual MessageResult WindowProc(MessageId message, WordParam word, LongParam param);
    virtual void OnLayout();                             // place controls after a resize

protected:
    enum class Kind { Dialog, MainFrame, ModalFrame };
    void SetKind(Kind kind) { kind_ = kind; }
    Kind WindowKind() const { return kind_; }
    // The part of WindowProc every dialog shares.
    MessageResult BaseMessageHandling(MessageId message, WordParam word, LongParam param);
    // Installs the menu bar above the client area (frames).
    void SetMenuBar(QMenuBar* menuBar);

private:
    friend class DialogWindow;
    bool MakeWindow(QWidget* parent, bool child);
    MessageResult Dispatch(MessageId message, WordParam word, LongParam param);
    void WindowGone();

    Kind kind_ = Kind::Dialog;
    QPointer<DialogWindow> window_;
    MessageHandlerList handlers_;
    bool initialising_ = false;
    bool modalRunning_ = false;
    MessageId currentMessage_ = 0;
    LKeyHandler embeddedKeyHandler_;
    LKeyHandler* keyHandler_ = &embeddedKeyHandler_;
    QPointer<LBalloonTip> balloon_;
    std::map<int, QPointer<QTimer>> timers_;
};

}  // namespace tactivo
