/*
 * Parses the arguments once, answers version and help requests itself, and otherwise hands the
 * parsed line to one command's function, whose return value becomes the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "base/product_version.h"
#include "cli/cli_status.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/usage_text.h"

using namespace tactivo::cli;

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.ok()) return Report(kExitBadInput, parsed.error);

    const CommandLine& line = parsed.line;
    // Tested before help and before the command, so with both flags set only the version is
    // printed and no command runs.
    if (line.version) {
        std::printf("tactivo-cli %s\n", tactivo::ProductVersion());
        return FinishOutput();
    }
    if (line.help) {
        std::fputs(UsageText(line.command).c_str(), stdout);
        return FinishOutput();
    }
    switch (line.command) {
        case Command::kRender: return RunRender(line);
        case Command::kPlay: return RunPlay(line);
        case Command::kSoundInfo: return RunSoundInfo(line);
        case Command::kDevices: return RunDevices(line);
        case Command::kPreset: return RunPreset(line);
        case Command::kScheme: return RunScheme(line);
        case Command::kSetlist: return RunSetlist(line);
        case Command::kLibrary: return RunLibrary(line);
        // Leaves the switch for the error below; a line with version or help set has already
        // returned by here.
        case Command::kNone: break;
    }
    return Report(kExitBadInput, "no command given (try 'tactivo-cli --help')");
}
