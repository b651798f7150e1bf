#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/framework/balloon_tip.h"
#include "ui/framework/l_dialog.h"

namespace tactivo::test {

// Calls action with the modal window of type Window once the event loop shows one: the tests
// answer file dialogs and question boxes the way a user would. A window that never comes is
// given up on after a while, so that a failing test cannot answer the next test's window.
template <class Window>
void WhenModal(std::function<void(Window&)> action) {
    constexpr int kMaxPolls = 2000;
    auto* poll = new QTimer;
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, polls, action] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        const bool shown = window && window->isVisible();
        if (!shown && ++*polls < kMaxPolls) return;
        poll->stop();
        poll->deleteLater();
        if (shown) action(*window);
    });
    poll->start(5);
}

// Picks path in the next file dialog, or cancels it when path is empty. The path is typed
// into the name box as well: selectFile leaves a focused box alone and selects nothing in a
// folder that the dialog's model (filled on a thread of its own) has not listed yet, and the
// dialog would then stay open with nothing chosen.
inline void AnswerFileDialog(const QString& path, QString* title = nullptr, QString* filter = nullptr) {
    WhenModal<QFileDialog>([=](QFileDialog& dialog) {
        if (title) *title = dialog.windowTitle();
        if (filter) *filter = dialog.selectedNameFilter();
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.selectFile(path);
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

// What a question box showed, and the answer given to it.
struct QuestionSeen {
    bool shown = false;
    QString title;
    QString text;
    QString defaultButton;
    QStringList buttons;
};

inline void AnswerQuestion(const QString& answer, QuestionSeen& seen) {
    WhenModal<QMessageBox>([answer, &seen](QMessageBox& box) {
        seen.shown = true;
        seen.title = box.windowTitle();
        seen.text = box.text();
        if (box.defaultButton()) seen.defaultButton = box.defaultButton()->text();
        for (QAbstractButton* button : box.buttons()) {
            seen.buttons << button->text();
            if (button->text() == answer) button->click();
        }
    });
}

// Runs the dialog modally and, once it runs, body; a dialog that body left open is cancelled.
// The dialog's result.
inline int RunWith(LDialog& dialog, const std::function<void()>& body) {
    QTimer::singleShot(0, [&] {
        body();
        if (dialog.Window() && dialog.Window()->isVisible()) dialog.SendCommand(kIdCancel);
    });
    return dialog.DoModal(nullptr);
}

// The balloon tip on show, if any.
inline LBalloonTip* ShownBalloon() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<LBalloonTip*>(widget);
        if (tip && tip->isVisible()) return tip;
    }
    return nullptr;
}

}  // namespace tactivo::test
