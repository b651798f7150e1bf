/*
 * Turns a command's outcome into an exit status and a line on standard error.
 */
#include "cli/cli_status.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tactivo::cli {

int Report(int status, const std::string& message) {
    std::fprintf(stderr, "tactivo-cli: %s\n", message.c_str());
    return status;
}

int FinishOutput() {
    // ferror also catches a write that failed before this flush.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitOk;
    return Report(kExitFailed, std::string("cannot write the output: ") + std::strerror(errno));
}

}  // namespace tactivo::cli
