#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

// `make run` on a built tree, without a display and without sound hardware: it goes straight to
// the program (no build lines when nothing needs rebuilding) and then plays in the terminal on
// Silent Output.
TEST(MakeRun, OnABuiltTreeStartsAtOnceAndPlaysInTheTerminal) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Not a make within the test run's make, and no display of any kind.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "MAKEFLAGS", "MAKELEVEL", "MFLAGS"}) {
        env.remove(QString::fromLatin1(name));
    }
    // A sound system without devices, as on a machine without sound hardware.
    test::TempDir alsa("tactivo-alsa");
    test::WriteFileText(alsa / "alsa.conf", "");
    env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QString::fromStdString((alsa / "alsa.conf").string()));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(QStringLiteral(TACTIVO_SOURCE_DIR));
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so that the terminal player it ends in stops with it.
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    run.start(QStringLiteral("make"), {QStringLiteral("run"), QStringLiteral("BUILD_DIR=" TACTIVO_BINARY_DIR)});
    ASSERT_TRUE(run.waitForStarted(10000));
    QByteArray said;
    for (int wait = 0; wait < 120 && !said.contains("beat 1/4") && run.state() == QProcess::Running; ++wait) {
        run.waitForReadyRead(1000);
        said += run.readAll();
    }
    ::kill(-static_cast<pid_t>(run.processId()), SIGTERM);
    run.waitForFinished(10000);
    said += run.readAll();
    const QString text = QString::fromLocal8Bit(said);
    EXPECT_TRUE(text.startsWith(QStringLiteral("tactivo: cannot open a display"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("playing on 'Silent Output' instead"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("beat 1/4"))) << text.left(2000).toStdString();
}

}  // namespace
}  // namespace tactivo
