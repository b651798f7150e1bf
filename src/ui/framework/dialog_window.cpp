#include "ui/framework/dialog_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>

#include "ui/framework/accessible_names.h"
#include "ui/framework/l_dialog.h"

namespace tactivo {

DialogWindow::DialogWindow(LDialog& dialog, QWidget* parent, Qt::WindowFlags flags,
                           bool withClientArea)
    : QDialog(parent, flags), dialog_(&dialog), client_(this) {
    // QDialog turns a window without a type into a top-level dialog; a page must stay inside
    // its parent.
    if ((flags & Qt::WindowType_Mask) == Qt::Widget) setWindowFlags(flags);
    if (withClientArea) {
        client_ = new QWidget(this);
        client_->setObjectName(QStringLiteral("client"));
    }
    // Qt would grow a dialog with a size grip; frames place their own.
    setSizeGripEnabled(false);
}

DialogWindow::~DialogWindow() {
    // Deleted by someone else (its parent went): the object still sees its kDestroy.
    if (dialog_ != nullptr) dialog_->WindowGone();
}

void DialogWindow::SetMenuBar(QMenuBar* menuBar) {
    menuBar_ = menuBar;
    if (menuBar_) menuBar_->setParent(this);
    PlaceClientArea();
}

WordParam DialogWindow::SizeState() const {
    if (isMinimized()) return kSizeMinimized;
    if (isMaximized()) return kSizeMaximized;
    return kSizeRestored;
}

MessageResult DialogWindow::Send(MessageId message, WordParam word, LongParam param) {
    return dialog_ ? dialog_->Dispatch(message, word, param) : 0;
}

void DialogWindow::accept() { Send(msg::kCommand, MakeCommandParam(kIdOk, kCodeClicked)); }
void DialogWindow::reject() { Send(msg::kCommand, MakeCommandParam(kIdCancel, kCodeClicked)); }

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The object closes the window itself when it agrees.
    event->ignore();
    Send(msg::kClose);
}

void DialogWindow::PlaceClientArea() {
    if (client_ == this) return;
    int top = 0;
    if (menuBar_) {
        top = menuBar_->heightForWidth(width());
        if (top < 0) top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), top);
    }
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Laid out by now: labels can be matched with the controls on their rows.
    NameControls(*this);
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceClientArea();
    Send(msg::kWindowPosChanging);
    Send(msg::kSize, SizeState(), MakeSizeParam(client_->width(), client_->height()));
}

void DialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    Send(msg::kWindowPosChanging);
}

void DialogWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        Send(msg::kSize, SizeState(), MakeSizeParam(client_->width(), client_->height()));
    } else if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        Send(msg::kThemeChanged);
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    // F1 that no control took is the help request.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        Send(msg::kHelp);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tactivo
