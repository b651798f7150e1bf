#include "cli/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tactivo::cli {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

volatile sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

void InstallStopSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

bool StopSignalReceived() { return stopSignal != 0; }

namespace {

template <std::size_t N>
sigset_t SignalSet(const int (&signals)[N]) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : signals) sigaddset(&set, signal);
    return set;
}

// Blocks the signals in the calling thread and opens a descriptor that reads them.
template <std::size_t N>
int OpenSignalFd(const int (&signals)[N]) {
    const sigset_t set = SignalSet(signals);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

template <std::size_t N>
void CloseSignalFd(int fd, const int (&signals)[N]) {
    if (fd >= 0) ::close(fd);
    const sigset_t set = SignalSet(signals);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// The next signal waiting on the descriptor; 0 when none is.
int NextSignal(int fd) {
    signalfd_siginfo info{};
    if (fd < 0 || ::read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
    return static_cast<int>(info.ssi_signo);
}

}  // namespace

StopSignals::StopSignals() : fd_(OpenSignalFd(kStopSignals)) {}

StopSignals::~StopSignals() { CloseSignalFd(fd_, kStopSignals); }

bool StopSignals::Received() {
    while (NextSignal(fd_) != 0) received_ = true;
    return received_;
}

namespace {

bool InForeground() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

}  // namespace

JobSignals::JobSignals() : fd_(OpenSignalFd(kJobSignals)) {}

JobSignals::~JobSignals() { CloseSignalFd(fd_, kJobSignals); }

JobSignals::Event JobSignals::Next() {
    switch (NextSignal(fd_)) {
        case SIGTSTP: return Event::kSuspend;
        case SIGCONT: return Event::kContinue;
        case SIGWINCH: return Event::kResize;
        default: return Event::kNone;
    }
}

void JobSignals::Suspend() {
    // The signal that was taken from the descriptor, raised again with its default action and
    // let through in this thread only: the process stops here and goes on from here.
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    struct sigaction stop {};
    struct sigaction previous {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &previous);
    ::kill(::getpid(), SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
    pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
}

int TerminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

struct KeyReader::Saved {
    termios mode;
    termios keys;
};

KeyReader::KeyReader() {
    if (!::isatty(STDIN_FILENO)) return;
    interactive_ = true;
    auto saved = std::make_unique<Saved>();
    if (::tcgetattr(STDIN_FILENO, &saved->mode) != 0) return;
    termios raw = saved->mode;
    // Keys one at a time and unechoed; ISIG stays so Ctrl+C still raises SIGINT.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    saved->keys = raw;
    saved_ = std::move(saved);
}

void KeyReader::Release() {
    if (saved_ && InForeground()) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_->mode);
}

void KeyReader::Retake() {
    if (saved_ && InForeground()) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_->keys);
}

// In the background the mode was given back when the process stopped, and changing it now
// would stop the process once more.
KeyReader::~KeyReader() { Release(); }

std::optional<char> KeyReader::Poll() {
    if (!interactive_ || ended_) return std::nullopt;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return std::nullopt;
    if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fd.revents & POLLIN) == 0) {
        ended_ = true;
        return std::nullopt;
    }
    if ((fd.revents & POLLIN) == 0) return std::nullopt;
    char key = 0;
    const ssize_t n = ::read(STDIN_FILENO, &key, 1);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) ended_ = true;
    if (n != 1) return std::nullopt;
    return key;
}

}  // namespace tactivo::cli
