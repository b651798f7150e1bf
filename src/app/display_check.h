#pragma once

namespace tactivo {

// Said in one line when the desktop program finds no display to open.
inline constexpr char kNoDisplayMessage[] =
    "tactivo: cannot open a display; to use Tactivo in a terminal, run: tactivo-cli play";

// Whether a display can be expected: a platform chosen explicitly, or an X11 or Wayland
// session in the environment.
bool DisplayConfigured();

// Qt ends the process when its platform cannot start. While this guard lives, that end says
// kNoDisplayMessage (and nothing else) and exits with status 1; other messages of the start
// are held back and passed on when the guard goes.
class DisplayStartGuard {
public:
    DisplayStartGuard();
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

}  // namespace tactivo
