/*
 * Covers the time when Qt may fail to open a display. DisplayStartGuard prepares the failure
 * message, then routes Qt's messages through GuardHandler, which either queues them in Held() or,
 * on a fatal one, prints the prepared line and exits. The guard's destructor puts the former
 * handler back and replays the queue. The state is global because a Qt message handler is a plain
 * function.
 */
#include "app/display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tactivo {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

QtMessageHandler g_previous = nullptr;
std::string g_noDisplayMessage;  // made before Qt starts, said if it cannot

constexpr char kCliProgram[] = "tactivo-cli";

void GuardHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", g_noDisplayMessage.c_str());
        std::fflush(stderr);
        // _exit runs no static destructors or exit handlers, and the queued messages are dropped.
        _exit(kNoDisplayExitCode);
    }
    Held().push_back({type, text});
}

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayMessage(const std::string& programFolder) {
    std::string cli = kCliProgram;
    std::error_code error;
    const std::filesystem::path beside = std::filesystem::path(programFolder) / kCliProgram;
    // An empty folder would make the path relative and search the current directory. The regular
    // file test is needed too, since a directory can also pass X_OK.
    if (!programFolder.empty() && std::filesystem::is_regular_file(beside, error) &&
        ::access(beside.c_str(), X_OK) == 0) {
        cli = beside.string();
    }
    return "tactivo: cannot open a display; to use Tactivo in a terminal, run: " + cli + " play";
}

std::string NoDisplayMessage() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return NoDisplayMessage(error ? std::string() : program.parent_path().string());
}

bool DisplayConfigured() {
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

DisplayStartGuard::DisplayStartGuard() {
    g_noDisplayMessage = NoDisplayMessage();
    g_previous = qInstallMessageHandler(GuardHandler);
}

DisplayStartGuard::~DisplayStartGuard() {
    // Restored before the replay, so that replayed messages do not land in Held() again while it
    // is being walked.
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& m : Held()) {
        if (g_previous) {
            g_previous(m.type, QMessageLogContext(), m.text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
        }
    }
    Held().clear();
}

}  // namespace tactivo
