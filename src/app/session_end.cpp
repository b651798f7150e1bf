/*
 * Turns end signals into a callback on the event loop through a non-blocking pipe. The constructor
 * opens the pipe before installing the handlers, and the destructor undoes this in reverse.
 */
#include "app/session_end.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tactivo {
namespace {

int g_pipe[2] = {-1, -1};
constexpr std::array<int, 2> kSignals = {SIGTERM, SIGHUP};

extern "C" void OnEndSignal(int) {
    // write may change errno under the code that was interrupted.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

SessionEndWatcher::SessionEndWatcher(std::function<void()> onSessionEnd, QObject* parent)
    : QObject(parent), onSessionEnd_(std::move(onSessionEnd)) {
    // A second watcher finds the pipe in use and stays without a notifier, so its destructor
    // leaves the first one's pipe alone.
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SessionEndWatcher::OnReadable);
}

SessionEndWatcher::~SessionEndWatcher() {
    if (!notifier_) return;
    notifier_.reset();
    // Handlers go before the pipe closes, so none writes to a closed descriptor.
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SessionEndWatcher::OnReadable() {
    char bytes[16];
    // Draining the pipe merges several waiting signals into one callback.
    bool any = false;
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) any = true;
    if (any && onSessionEnd_) onSessionEnd_();
}

}  // namespace tactivo
