#pragma once

#include <string>
#include <vector>

namespace tactivo {

// What the first switch after the program path asks of this start. Switches that lead into the
// maker's framework (installer, surveys, crash reporter, suite) do the least: they end the start
// with their exit code, closing running copies first where the installer needs that.
struct StartPlan {
    // Help and Version print their text and end the start, before any display is needed;
    // Unknown is a "--" switch that none of them is, refused with exitCode 2.
    enum class Kind { Run, End, Help, Version, Unknown };
    Kind kind = Kind::Run;
    bool reminder = false;            // "-sevendays": minimised, no splash, deferred start later
    bool installerStarted = false;    // "-installer" with an argument after it
    bool closeRunningCopies = false;  // before ending
    int exitCode = 0;
};

// Reads the switches and removes the ones consumed from args (args[0] is the program path).
StartPlan ReadCommandLine(std::vector<std::string>& args);

// What --help prints.
std::string UsageText();

}  // namespace tactivo
