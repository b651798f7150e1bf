#include "app/display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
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

void GuardHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        std::fflush(stderr);
        _exit(1);
    }
    Held().push_back({type, text});
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayConfigured() {
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

DisplayStartGuard::DisplayStartGuard() { g_previous = qInstallMessageHandler(GuardHandler); }

DisplayStartGuard::~DisplayStartGuard() {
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
