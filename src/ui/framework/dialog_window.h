#pragma once

#include <QDialog>

#include "ui/framework/window_message.h"

class QMenuBar;

namespace tactivo {

class LDialog;

// The Qt window behind an LDialog. It turns Qt's events into the messages of the window
// procedure and does nothing on its own: closing, accepting and rejecting all become
// messages, and the object decides. Framework-internal; windows are made by LDialog.
class DialogWindow : public QDialog {
public:
    DialogWindow(LDialog& dialog, QWidget* parent, Qt::WindowFlags flags, bool withClientArea);
    ~DialogWindow() override;

    LDialog* Dialog() const { return dialog_; }
    void Unbind() { dialog_ = nullptr; }
    QWidget* ClientArea() const { return client_; }
    void SetMenuBar(QMenuBar* menuBar);
    QMenuBar* MenuBar() const { return menuBar_; }
    WordParam SizeState() const;

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MessageResult Send(MessageId message, WordParam word = 0, LongParam param = 0);
    void PlaceClientArea();

    LDialog* dialog_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
};

}  // namespace tactivo
