/*
 * Runs one library step on a worker thread while a modal dialog shows its progress. The dialog
 * makes the queue and the task when it opens; the worker's reports and its final result travel
 * through that queue and are handled on the UI thread. The result arrives in Finished, which joins
 * the worker and closes the window. Cancelling only raises a flag, so the step itself must poll
 * IsStopRequested and return.
 */
#include "ui/soundlibrary/library_task_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/framework/command_bridge.h"
#include "ui/framework/framework_icons.h"
#include "ui/qt_event_host.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
constexpr int kProgressSteps = 1000;
}  // namespace

LibraryTask::LibraryTask(QtEventHost& uiQueue, Body body, std::function<void(TaskResult result)> done)
    : LThread("library task"), uiQueue_(uiQueue), body_(std::move(body)), done_(std::move(done)) {}

// Stops the worker while this class's members still exist, since Run and the reports use them.
LibraryTask::~LibraryTask() { Stop(); }

void LibraryTask::Post(std::function<void()> callback) { uiQueue_.Post(std::move(callback)); }

// Must be called before Start: the worker reads both sinks without a lock.
void LibraryTask::SetSinks(StatusSink status, ProgressSink progress) {
    status_ = std::move(status);
    progress_ = std::move(progress);
}

bool LibraryTask::IsStopRequested() const { return cancelled_ || LThread::IsStopRequested(); }

void LibraryTask::SetStatusText(const std::u16string& text, std::int32_t line) {
    // The text is copied into the callback, as the worker's string may be gone by the time the UI
    // thread gets to it.
    if (status_) Post([this, text, line] { status_(text, line); });
}

void LibraryTask::SetProgress(double fraction) {
    if (progress_) Post([this, fraction] { progress_(fraction); });
}

void LibraryTask::Run() {
    const TaskResult result = body_(*this);
    // Last of everything this step posts, so the window has seen it all when it closes.
    Post([this, result] { done_(result); });
}

LibraryTaskDialog::LibraryTaskDialog(QString caption, QString firstLine, QString secondLine,
                                     LibraryTask::Body body)
    : caption_(std::move(caption)), firstLine_(std::move(firstLine)),
      secondLine_(std::move(secondLine)), body_(std::move(body)) {}

LibraryTaskDialog::~LibraryTaskDialog() { DestroyWindow(); }

TaskResult LibraryTaskDialog::Run(QWidget* owner) {
    // The answer when the window is taken down before Finished has run.
    result_ = TaskResult::kFailed;
    DoModal(owner);
    return result_;
}

QString LibraryTaskDialog::StatusLine(int line) const {
    return line >= 0 && line < 2 && lines_[line] ? lines_[line]->text() : QString();
}

void LibraryTaskDialog::OnInitDialog() {
    QDialog* window = Window();
    window->setWindowTitle(caption_);
    window->setWindowIcon(ProgramIcon());
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(Units().X(7), Units().Y(7), Units().X(7), Units().Y(7));
    column->setSpacing(Units().Y(4));
    const QString texts[2] = {firstLine_, secondLine_};
    for (int line = 0; line < 2; ++line) {
        lines_[line] = new QLabel(texts[line], window);
        lines_[line]->setMinimumWidth(Units().X(200));
        lines_[line]->setTextFormat(Qt::PlainText);
        column->addWidget(lines_[line]);
    }
    bar_ = new QProgressBar(window);
    bar_->setRange(0, kProgressSteps);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    column->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    cancel_ = new QPushButton(Tr("LibraryTaskDialog", "Cancel"), window);
    BindCommand(*this, cancel_.data(), kIdCancel);
    row->addWidget(cancel_);
    column->addLayout(row);

    uiQueue_ = std::make_unique<QtEventHost>();
    task_ = std::make_unique<LibraryTask>(*uiQueue_, body_, [this](TaskResult result) { Finished(result); });
    task_->SetSinks(
        [this](const std::u16string& text, std::int32_t line) {
            // Line numbers other than 0 and 1 are ignored.
            if (line >= 0 && line < 2 && lines_[line]) lines_[line]->setText(QString::fromStdU16String(text));
        },
        [this](double fraction) {
            // Fractions outside 0 to 1 are clamped, then rounded to a step: 0.4567 becomes 457 of
            // 1000.
            if (bar_) bar_->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kProgressSteps)));
        });
    // From here until Finished, CanClose refuses to close the window.
    running_ = true;
    task_->Start();
}

void LibraryTaskDialog::OnDestroy() {
    // A window taken down from outside still waits for its step, which stops at its next poll.
    if (task_) {
        task_->Cancel();
        // Waits for the worker before the task and the queue it posts to are released. Callbacks
        // still queued then, the final result among them, are dropped with the queue.
        task_->Stop();
    }
    running_ = false;
    task_.reset();
    uiQueue_.reset();
    LDialog::OnDestroy();
}

bool LibraryTaskDialog::CanClose() {
    // The step closes the window when it returns; closing asks it to stop.
    if (running_) {
        task_->Cancel();
        // The request cannot be withdrawn, so the button has nothing more to do. The window stays
        // until the step returns, and a step that finishes its work regardless still reports its
        // own result.
        if (cancel_) cancel_->setEnabled(false);
        return false;
    }
    return true;
}

void LibraryTaskDialog::Finished(TaskResult result) {
    // Cleared before EndDialog, so that CanClose no longer holds the window open.
    running_ = false;
    result_ = result;
    task_->Stop();  // Run has returned: this only joins
    EndDialog(result == TaskResult::kOk ? kIdOk : kIdCancel);
}

// Blocks the caller in the dialog's event loop until the step has ended.
TaskResult RunLibraryTask(QWidget* owner, const QString& caption, const QString& firstLine,
                   const QString& secondLine, LibraryTask::Body body) {
    LibraryTaskDialog dialog(caption, firstLine, secondLine, std::move(body));
    return dialog.Run(owner);
}

}  // namespace tactivo
