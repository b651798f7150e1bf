#pragma once

#include <string>

namespace tactivo::cli {

// Exit statuses of tactivo-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // the work could not be done (no sounds, no device)
inline constexpr int kExitBadInput = 2;  // the command line, a sound file or the output is wrong
inline constexpr int kExitInterrupted = 128 + 2;  // a render stopped by SIGINT, SIGTERM or SIGHUP

// Prints "tactivo-cli: <message>" as one line on standard error and returns status.
int Report(int status, const std::string& message);

// For a command whose result is what it prints: kExitOk once standard output has taken all of
// it, else kExitFailed with the reason on standard error (a full disk, a closed pipe).
int FinishOutput();

}  // namespace tactivo::cli
