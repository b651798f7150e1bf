/*
 * Ties an object to its Qt window and carries messages between them. Sends, posted messages and
 * timers meet in Dispatch, which goes through the virtual WindowProc to BaseMessageHandling; there
 * registered handlers come first and the virtual operations second. window_ gates the traffic: it
 * is set before kInitDialog and cleared by the end of kDestroy, and a send without it returns 0.
 * DoModal wraps the same creation and teardown around Qt's exec loop, which EndDialog ends.
 */
#include "ui/framework/l_dialog.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "ui/framework/balloon_tip.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/window_placement.h"

namespace tactivo {

namespace {
constexpr int kCancelResult = 2;

Qt::WindowFlags FlagsFor(bool frame, bool modalFrame) {
    if (!frame) return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    // A modal frame sizes and maximises but does not minimise away from its owner.
    flags |= modalFrame ? Qt::WindowMaximizeButtonHint : Qt::WindowMinimizeButtonHint;
    return flags;
}
}  // namespace

LDialog::LDialog() = default;

LDialog::~LDialog() {
    // The derived part is already gone here, so kDestroy runs LDialog's own WindowProc and
    // OnDestroy; an override sees it only if the window is destroyed earlier.
    DestroyWindow();
}

bool LDialog::MakeWindow(QWidget* parent, bool child) {
    if (window_) return false;
    const bool frame = kind_ != Kind::Dialog;
    Qt::WindowFlags flags = child ? Qt::Widget : FlagsFor(frame, kind_ == Kind::ModalFrame);
    // window_ must be set before kInitDialog is sent, since Dispatch drops messages while it is
    // null. A top-level window hangs on the owner's top-level window, so a control inside that
    // window will do as owner.
    window_ = new DialogWindow(*this, child ? parent : (parent ? parent->window() : nullptr),
                               flags, frame);
    SendMessage(msg::kInitDialog);
    // Handling kInitDialog can destroy the window again, which clears window_ and makes this
    // false.
    return window_ != nullptr;
}

bool LDialog::Create(QWidget* owner) { return MakeWindow(owner, false); }

bool LDialog::CreateChild(QWidget* parent) { return MakeWindow(parent, true); }

int LDialog::DoModal(QWidget* owner) {
    if (!MakeWindow(owner, false)) return kCancelResult;
    QPointer<DialogWindow> window = window_;
    window->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    window->setResult(kCancelResult);
    modalRunning_ = true;
    const int result = window->exec();
    modalRunning_ = false;
    DestroyWindow();
    // DestroyWindow deletes through deleteLater, so the local pointer is still set here unless the
    // window was deleted while exec ran; in that case the result is 2.
    return window ? result : kCancelResult;
}

// The order matters: timers and balloon go before kDestroy, kDestroy is sent while window_ still
// lets it through, and the Qt window is released last through a local pointer, because the base
// handling of kDestroy clears window_.
void LDialog::DestroyWindow() {
    if (!window_) return;
    QPointer<DialogWindow> window = window_;
    for (auto& [id, timer] : timers_) delete timer.data();
    timers_.clear();
    HideBalloonTip();
    SendMessage(msg::kDestroy);
    window_ = nullptr;  // in case WindowProc kept kDestroy from the base
    if (window) {
        window->Unbind();
        window->hide();
        // We may be inside one of the window's own event handlers.
        window->deleteLater();
    }
}

void LDialog::WindowGone() {
    // The Qt window is being deleted under us: tell the object once, then forget it.
    if (!window_) return;
    for (auto& [id, timer] : timers_) delete timer.data();
    timers_.clear();
    HideBalloonTip();
    SendMessage(msg::kDestroy);
    window_ = nullptr;
}

QDialog* LDialog::Window() const { return window_.data(); }

QWidget* LDialog::Client() const { return window_ ? window_->ClientArea() : nullptr; }

// The innermost bound window wins, so a control on a child page finds the page and not the frame
// around it. The walk also crosses from a top-level window to its owner: a widget in a plain
// message box can yield the dialog below it, which is why KeyRouter compares Window() as well.
LDialog* LDialog::FromWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* window = dynamic_cast<const DialogWindow*>(w)) {
            LDialog* dialog = window->Dialog();
            if (dialog != nullptr && dialog->window_ == window) return dialog;
        }
    }
    return nullptr;
}

MessageResult LDialog::SendMessage(MessageId message, WordParam word, LongParam param) {
    return Dispatch(message, word, param);
}

// Saving the outer message keeps CurrentMessage right when sends nest: kClose sends kCommand, and
// kClose is current again once that returns. The object is written after WindowProc, so handling a
// message must not delete the LDialog itself.
MessageResult LDialog::Dispatch(MessageId message, WordParam word, LongParam param) {
    if (!window_) return 0;
    const MessageId outer = currentMessage_;
    currentMessage_ = message;
    const MessageResult result = WindowProc(message, word, param);
    currentMessage_ = outer;
    return result;
}

void LDialog::PostMessage(MessageId message, WordParam word, LongParam param) {
    if (!window_) return;
    // The call is queued on this particular window: Qt drops it if the window is deleted first,
    // and the test refuses it if the window is no longer bound to this object. Parameters are
    // copied as numbers, so a pointer packed in one must stay valid until delivery.
    QPointer<DialogWindow> window = window_;
    QMetaObject::invokeMethod(
        window.data(),
        [this, window, message, word, param] {
            if (window && window->Dialog() == this) Dispatch(message, word, param);
        },
        Qt::QueuedConnection);
}

MessageResult LDialog::SendCommand(int id, int code, QWidget* control) {
    return SendMessage(msg::kCommand, MakeCommandParam(id, code), ControlParam(control));
}

void LDialog::PostCommand(int id, int code, QWidget* control) {
    PostMessage(msg::kCommand, MakeCommandParam(id, code), ControlParam(control));
}

void LDialog::AddHandler(MessageId message, MessageCallback callback, void* context,
                         LongParam extra) {
    handlers_.Add(message, callback, context, extra);
}

bool LDialog::RemoveHandler(MessageId message, MessageCallback callback, void* context) {
    return handlers_.Remove(message, callback, context);
}

namespace {

// A typed handler rides in the entry's context, which also tells it apart for removal.
template <typename Handler>
void* HandlerContext(Handler handler) {
    return reinterpret_cast<void*>(handler);
}

// Command handlers share this callback and differ by the function pointer in context. A true
// answer ends the walk and the base handling, so a handler that takes id 1 keeps OnOK from
// running.
MessageResult RunCommandHandler(LDialog& window, WordParam word, LongParam, const HandlerEntry& entry) {
    const auto handler = reinterpret_cast<LDialog::CommandHandler>(entry.context);
    return handler(window, CommandId(word), CommandCode(word)) ? kHandled : kNotHandled;
}

MessageResult RunNotifyHandler(LDialog& window, WordParam, LongParam param, const HandlerEntry& entry) {
    const auto* info = reinterpret_cast<const NotifyInfo*>(param);
    if (info == nullptr) return kNotHandled;
    const auto handler = reinterpret_cast<LDialog::NotifyHandler>(entry.context);
    return handler(window, *info) ? kHandled : kNotHandled;
}

}  // namespace

void LDialog::AddCommandHandler(CommandHandler handler) {
    handlers_.Add(msg::kCommand, RunCommandHandler, HandlerContext(handler));
}

void LDialog::AddNotifyHandler(NotifyHandler handler) {
    handlers_.Add(msg::kNotify, RunNotifyHandler, HandlerContext(handler));
}

bool LDialog::RemoveNotifyHandler(NotifyHandler handler) {
    return handlers_.Remove(msg::kNotify, RunNotifyHandler, HandlerContext(handler));
}

void LDialog::SetKeyHandler(LKeyHandler* handler) {
    // Falling back to the embedded handler keeps a valid object behind KeyHandler, which
    // dereferences the pointer unchecked.
    keyHandler_ = handler ? handler : &embeddedKeyHandler_;
}

void LDialog::ShowBalloonTip(QWidget* control, const QString& text) {
    HideBalloonTip();
    if (!control || !window_) return;
    control->setFocus(Qt::OtherFocusReason);
    balloon_ = new LBalloonTip(control, text);
    balloon_->show();
}

void LDialog::HideBalloonTip() {
    if (balloon_) balloon_->Dismiss();
    balloon_ = nullptr;
}

bool LDialog::IsBalloonTipShown() const { return balloon_ && balloon_->isVisible(); }

// One QTimer serves each id: SetTimer(5, 100) followed by SetTimer(5, 250) leaves a single timer
// firing every 250 ms.
void LDialog::SetTimer(int id, int intervalMs) {
    if (!window_) return;
    QPointer<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(window_);
        QObject::connect(timer, &QTimer::timeout, window_, [this, id] {
            SendMessage(msg::kTimer, static_cast<WordParam>(id));
        });
    }
    timer->start(intervalMs);
}

void LDialog::KillTimer(int id) {
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    delete it->second.data();
    timers_.erase(it);
}

QWidget* LDialog::Control(int id) const {
    if (!window_) return nullptr;
    return FindControl(*window_, id);
}

DialogUnits LDialog::Units() const {
    return window_ ? DialogUnits::Of(*window_) : DialogUnits(QApplication::font());
}

void LDialog::SetMenuBar(QMenuBar* menuBar) {
    if (window_) window_->SetMenuBar(menuBar);
}

void LDialog::OnInitDialog() {}
void LDialog::OnDestroy() {}
void LDialog::OnDeferredStart() {}
bool LDialog::OnOK() { return true; }
bool LDialog::CanClose() { return true; }
void LDialog::OnHelp() { OpenHelpTopic(u"index"); }
void LDialog::UpdateControls() {}
void LDialog::OnCommand(int, int) {}
void LDialog::Cancel() { EndDialog(kIdCancel); }

// Only a running DoModal is ended here. In a modeless window OK and Cancel therefore leave the
// window open unless EndDialog is overridden.
void LDialog::EndDialog(int result) {
    if (modalRunning_ && window_) window_->done(result);
}

void LDialog::SavePlacement(const QString& subkey) {
    if (window_) SaveWindowPlacement(subkey, *window_);
}

QMenuBar* LDialog::GetMenu() { return window_ ? window_->MenuBar() : nullptr; }

void LDialog::OnTimer(int) {}

MessageResult LDialog::WindowProc(MessageId message, WordParam word, LongParam param) {
    return BaseMessageHandling(message, word, param);
}

void LDialog::OnLayout() {}

MessageResult LDialog::BaseMessageHandling(MessageId message, WordParam word, LongParam param) {
    if (handlers_.Has(message)) {
        // A nonzero result replaces the whole switch below, including OnInitDialog or OnDestroy
        // when the handler was added for those messages.
        const MessageResult r = handlers_.Walk(*this, message, word, param);
        if (r != kNotHandled) return r;
    }
    switch (message) {
        case msg::kInitDialog:
            initialising_ = true;
            OnInitDialog();
            // Sent after OnInitDialog so that the controls it made get the theme too;
            // Initialising() stays true until UpdateControls has run.
            SendMessage(msg::kThemeChanged);
            UpdateControls();
            initialising_ = false;
            return 1;
        case msg::kCommand: {
            // Hidden before the command runs, so a balloon that OnOK shows for a bad field stays
            // up when OnOK returns false.
            HideBalloonTip();
            const int id = CommandId(word);
            switch (id) {
                case kIdOk:
                    if (OnOK()) {
                        EndDialog(kIdOk);
                        return 1;
                    }
                    return 0;
                case kIdCancel:
                    if (CanClose()) {
                        EndDialog(kIdCancel);
                        return 1;
                    }
                    return 0;
                case kIdHelp:
                    OnHelp();
                    return 1;
                default:
                    OnCommand(id, CommandCode(word));
                    UpdateControls();
                    return 0;
            }
        }
        case msg::kClose:
            // The dialog manager's answer to the close box: Cancel.
            SendCommand(kIdCancel);
            return 1;
        case msg::kHelp:
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            OnHelp();
            return 1;
        case msg::kTimer:
            OnTimer(static_cast<int>(word));
            return 0;
        case msg::kWindowPosChanging:
            HideBalloonTip();
            return 0;
        case msg::kDeferredStart:
            // Posting again lets the sender of kDeferredStart return first; OnDeferredStart then
            // runs from the event loop, or not at all if the window is gone.
            PostMessage(msg::kDeferredStartRun);
            return 0;
        case msg::kDeferredStartRun:
            OnDeferredStart();
            return 0;
        case msg::kDestroy:
            // OnDestroy still sees a valid Window(); clearing window_ afterwards makes later sends
            // return 0.
            OnDestroy();
            window_ = nullptr;
            return 0;
        default:
            return 0;
    }
}

}  // namespace tactivo
