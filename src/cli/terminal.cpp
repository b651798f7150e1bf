#include "cli/terminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace tactivo::cli {
namespace {

volatile sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

void InstallStopSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopSignalReceived() { return stopSignal != 0; }

struct KeyReader::Saved {
    termios mode;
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
    saved_ = std::move(saved);
}

KeyReader::~KeyReader() {
    if (saved_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_->mode);
}

std::optional<char> KeyReader::Poll() {
    if (!interactive_) return std::nullopt;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) return std::nullopt;
    char key = 0;
    if (::read(STDIN_FILENO, &key, 1) != 1) return std::nullopt;
    return key;
}

}  // namespace tactivo::cli
