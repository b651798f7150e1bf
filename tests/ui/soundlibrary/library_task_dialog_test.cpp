/*
 * Runs a step through RunLibraryTask and checks both directions between step and window: reports
 * travelling from the step to the window, and Cancel travelling back. RunLibraryTask blocks the
 * test until the step ends, so a watch armed beforehand looks at the window from inside its event
 * loop. The step waits while that loop keeps running, so it must be working on another thread.
 */
#include "ui/soundlibrary/library_task_dialog.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base/event.h"
#include "ui/soundlibrary/library_fixture.h"

namespace tactivo {
namespace {

// Null both when no modal window is up and when the one on top is some other dialog.
LibraryTaskDialog* ShownTaskDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? dynamic_cast<LibraryTaskDialog*>(LDialog::FromWidget(modal)) : nullptr;
}

TEST(LibraryTaskWindow, ShowsTheStepsReportsWhileItRunsAndReturnsItsResult) {
    for (const TaskResult stepResult : {TaskResult::kOk, TaskResult::kFailed}) {
        LEvent seen;
        QObject owner;
        QStringList lines;
        int bar = -1;
        test::WhenShown(
            owner,
            [] {
                LibraryTaskDialog* dialog = ShownTaskDialog();
                // "Bell" is the last report the step sends, so once it shows, the earlier progress
                // and first line should be there too.
                return dialog && dialog->StatusLine(1) == QStringLiteral("Bell") ? dialog->Window() : nullptr;
            },
            [&](QWidget& window) {
                LibraryTaskDialog* dialog = ShownTaskDialog();
                lines = {window.windowTitle(), dialog->StatusLine(0), dialog->StatusLine(1)};
                bar = window.findChild<QProgressBar*>()->value();
                // Releases the step, which otherwise waits out its 5000 limit before returning.
                seen.Set();
            });
        const TaskResult result = RunLibraryTask(nullptr, QStringLiteral("Downloading.."), QStringLiteral("first"),
                                          QString(), [&](LibraryTask& task) {
                                              task.SetProgress(0.25);
                                              task.SetStatusText(u"Downloading..", 0);
                                              task.SetStatusText(u"Bell", 1);
                                              // The step goes on only once the window has shown it all.
                                              task.WaitForEvent(seen, 5000);
                                              return stepResult;
                                          });
        EXPECT_EQ(result, stepResult);
        EXPECT_EQ(lines, (QStringList{"Downloading..", "Downloading..", "Bell"}));
        // A progress of 0.25 reads 250, so the bar counts in thousandths.
        EXPECT_EQ(bar, 250);
    }
}

TEST(LibraryTaskWindow, CancelAsksTheStepToStopAndWaitsForIt) {
    QObject owner;
    bool stillOpenAfterCancel = false;
    test::WhenShown(
        owner, [] { return ShownTaskDialog() ? ShownTaskDialog()->Window() : nullptr; },
        [&](QWidget& window) {
            QPushButton* cancel = ShownTaskDialog()->CancelButton();
            cancel->click();
            // The window stays until the step has noticed.
            stillOpenAfterCancel = window.isVisible() && !cancel->isEnabled();
        });
    const TaskResult result = RunLibraryTask(nullptr, QStringLiteral("Loading Sounds"), QString(), QString(),
                                      [](LibraryTask& task) {
                                          while (!task.IsStopRequested()) task.WaitForStop(10);
                                          // Returned only after the stop request is seen, so the
                                          // result also proves that Cancel reached the step.
                                          return TaskResult::kCancelled;
                                      });
    EXPECT_EQ(result, TaskResult::kCancelled);
    EXPECT_TRUE(stillOpenAfterCancel);
}

}  // namespace
}  // namespace tactivo
