#pragma once

#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/thread.h"
#include "net/task_result.h"
#include "ui/framework/l_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tactivo {

class QtEventHost;

// The worker a library step runs on: the step's task context. Its reports reach the UI thread
// in order, while the progress dialog's event loop runs, and its end comes after them. Cancel
// makes IsStopRequested true without waiting for the step.
class LibraryTask : public LThread {
public:
    using Body = std::function<TaskResult(LibraryTask& task)>;
    using StatusSink = std::function<void(const std::u16string& text, std::int32_t line)>;
    using ProgressSink = std::function<void(double fraction)>;

    LibraryTask(QtEventHost& uiQueue, Body body, std::function<void(TaskResult result)> done);
    ~LibraryTask() override;

    void Cancel() { cancelled_ = true; }

    void SetSinks(StatusSink status, ProgressSink progress);

    bool IsStopRequested() const override;
    void SetStatusText(const std::u16string& text, std::int32_t line) override;
    void SetProgress(double fraction) override;

protected:
    void Run() override;

private:
    // Any thread: runs `callback` on the UI thread, after everything posted before it.
    void Post(std::function<void()> callback);

    QtEventHost& uiQueue_;
    Body body_;
    std::function<void(TaskResult result)> done_;
    StatusSink status_;
    ProgressSink progress_;
    std::atomic<bool> cancelled_{false};
};

// A modal progress window around one library step: a caption, two status lines, a progress
// bar and Cancel. The step runs on a worker; the window stays responsive, and Cancel (or the
// close box) asks the step to stop, which it does at its next poll. The window closes when
// the step returns.
class LibraryTaskDialog : public LDialog {
public:
    // firstLine and secondLine: the status lines shown until the step reports its own.
    LibraryTaskDialog(QString caption, QString firstLine, QString secondLine,
                      LibraryTask::Body body);
    ~LibraryTaskDialog() override;

    // Runs the step modally over owner; its result.
    TaskResult Run(QWidget* owner);

    // For tests: the Cancel button.
    QPushButton* CancelButton() const { return cancel_; }
    QString StatusLine(int line) const;

    void OnInitDialog() override;
    void OnDestroy() override;
    bool CanClose() override;

private:
    void Finished(TaskResult result);

    QString caption_;
    QString firstLine_;
    QString secondLine_;
    LibraryTask::Body body_;
    std::unique_ptr<QtEventHost> uiQueue_;
    std::unique_ptr<LibraryTask> task_;
    QPointer<QLabel> lines_[2];
    QPointer<QProgressBar> bar_;
    QPointer<QPushButton> cancel_;
    bool running_ = false;
    TaskResult result_ = TaskResult::kFailed;
};

// One step in its progress window.
TaskResult RunLibraryTask(QWidget* owner, const QString& caption, const QString& firstLine,
                   const QString& secondLine, LibraryTask::Body body);

}  // namespace tactivo
