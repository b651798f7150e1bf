#pragma once

#include <memory>
#include <optional>

namespace tactivo::cli {

// Ctrl+C, SIGTERM and SIGHUP only raise a flag here; the play loop looks at it on its poll.
void InstallStopSignalHandlers();
bool StopSignalReceived();

// Puts standard input, when it is a terminal, into a mode that hands over single key presses
// without echo, and restores the terminal as it was when the object goes. Not a terminal:
// nothing changes and no key is ever read, so an end of input is no request to stop.
class KeyReader {
public:
    KeyReader();
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    bool IsInteractive() const { return interactive_; }
    // The next key pressed, without waiting; nothing when none is waiting.
    std::optional<char> Poll();

private:
    bool interactive_ = false;
    struct Saved;
    std::unique_ptr<Saved> saved_;  // the mode to restore; null when nothing was changed
};

}  // namespace tactivo::cli
