// The desktop program: start-up, the hand-over to a copy that already runs, and the run.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/image_transfer.h"
#include "app/instance_window.h"
#include "app/program.h"
#include "app/startup_lock.h"
#include "app/translations.h"
#include "base/product_version.h"
#include "settings/setting.h"
#include "settings/settings_store.h"

namespace {

using namespace tactivo;

// What the installer's start clears, so that the next checks start afresh.
void ForgetInstallerChecks() {
    for (std::u16string_view value : {u"VersionCheckAfterCrash", u"OSCheck", u"OSCheckWinRelease",
                                      u"NewerVersion"})
        DeleteSettingValue(kSettingsSubkey, value);
}

int EndStart(const StartPlan& plan, int argc, char** argv) {
    if (plan.closeRunningCopies) {
        QCoreApplication core(argc, argv);
        CloseRunningCopies();
    }
    return plan.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    const StartPlan plan = ReadCommandLine(args);
    if (plan.installerStarted) ForgetInstallerChecks();
    if (plan.kind == StartPlan::Kind::End) return EndStart(plan, argc, argv);
    if (plan.kind == StartPlan::Kind::Help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (plan.kind == StartPlan::Kind::Unknown) {
        std::fprintf(stderr, "tactivo: unknown option '%s' (try 'tactivo --help')\n", args[1].c_str());
        return plan.exitCode;
    }
    if (plan.kind == StartPlan::Kind::Version) {
        std::printf("tactivo %s\n", ProductVersion());
        return 0;
    }

    if (!DisplayConfigured()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage().c_str());
        return kNoDisplayExitCode;
    }
    QApplication::setApplicationName(QStringLiteral("tactivo"));
    QApplication::setOrganizationName(QStringLiteral("Orvalle Software"));
    QApplication::setDesktopFileName(QStringLiteral("tactivo"));
    std::unique_ptr<QApplication> app;
    {
        DisplayStartGuard guard;
        SocketImageTransfer imageTransfer;
        app = std::make_unique<QApplication>(argc, argv);
    }
    InstallTranslations();

    // A failure to get the lock is not fatal: the start goes on without it.
    StartupLock startupLock;
    startupLock.Acquire();
    if (PostShowRequest()) return 0;  // the running copy comes to the front instead

    ProgramOptions options;
    options.reminder = plan.reminder;
    return RunProgram(options, startupLock);
}
