#pragma once

#include <string>

namespace tactivo {

// The desktop program's exit status when it finds no display to open; `make run` then plays
// in the terminal instead.
inline constexpr int kNoDisplayExitCode = 3;

// Said in one line when the desktop program finds no display to open. It names the tactivo-cli
// installed beside the program when there is one (a build tree's is not on the PATH).
std::string NoDisplayMessage();
// The same for a program in programFolder.
std::string NoDisplayMessage(const std::string& programFolder);

// Whether a display can be expected: a platform chosen explicitly, or an X11 or Wayland
// session in the environment.
bool DisplayConfigured();

// Qt ends the process when its platform cannot start. While this guard lives, that end says
// NoDisplayMessage() (and nothing else) and exits with kNoDisplayExitCode; other messages of the start
// are held back and passed on when the guard goes.
class DisplayStartGuard {
public:
    DisplayStartGuard();
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

}  // namespace tactivo
