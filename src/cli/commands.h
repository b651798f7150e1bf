/*
 * One entry point per command, all taking the same parsed command line as input.
 */
#pragma once

#include "cli/command_line.h"

namespace tactivo::cli {

// Each returns tactivo-cli's exit status.
int RunRender(const CommandLine& line);
int RunPlay(const CommandLine& line);
int RunSoundInfo(const CommandLine& line);
// Reads nothing from line, so no option alters the listing.
int RunDevices(const CommandLine& line);
int RunPreset(const CommandLine& line);
int RunScheme(const CommandLine& line);
int RunSetlist(const CommandLine& line);
int RunLibrary(const CommandLine& line);

}  // namespace tactivo::cli
