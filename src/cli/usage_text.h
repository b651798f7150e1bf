#pragma once

#include <string>

#include "cli/command_line.h"

namespace tactivo::cli {

// Text of --help, for a command or (kNone) for the program.
std::string UsageText(Command command);

}  // namespace tactivo::cli
