#pragma once

#include <memory>
#include <optional>

namespace tactivo::cli {

// Ctrl+C, SIGTERM and SIGHUP only raise a flag here; a render looks at it between blocks.
void InstallStopSignalHandlers();
bool StopSignalReceived();

// Ctrl+C, SIGTERM and SIGHUP as a descriptor that turns readable when one arrives, for an event
// loop to wait on. Blocks the signals in the calling thread, so it must be made before any
// other thread starts (threads inherit the mask); unblocks them again when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int Fd() const { return fd_; }
    // Whether a stop signal has arrived; consumes what is pending.
    bool Received();

private:
    int fd_ = -1;
    bool received_ = false;
};

// Ctrl+Z, the continue after it (fg or bg) and a resized terminal, as a descriptor that turns
// readable when one arrives. Like StopSignals, it must be made before any other thread starts.
class JobSignals {
public:
    enum class Event { kNone, kSuspend, kContinue, kResize };

    JobSignals();
    ~JobSignals();
    JobSignals(const JobSignals&) = delete;
    JobSignals& operator=(const JobSignals&) = delete;

    int Fd() const { return fd_; }
    // The next signal that has arrived; kNone when none is waiting.
    Event Next();
    // Stops the process as Ctrl+Z does; returns once it is continued.
    static void Suspend();

private:
    int fd_ = -1;
};

// The width of the terminal on standard output in columns; 0 when it is none or does not say.
int TerminalColumns();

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
    // Standard input has closed (the terminal went away): there will be no more keys.
    bool Ended() const { return ended_; }
    // Gives the terminal its own mode back, before the process stops.
    void Release();
    // Takes the key mode again once continued: the shell set the terminal's mode meanwhile.
    // Nothing while the process runs in the background, where changing the mode would stop it.
    void Retake();

private:
    bool interactive_ = false;
    bool ended_ = false;
    struct Saved;
    std::unique_ptr<Saved> saved_;  // the mode to restore; null when nothing was changed
};

}  // namespace tactivo::cli
