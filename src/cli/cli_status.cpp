#include "cli/cli_status.h"

#include <cstdio>

namespace tactivo::cli {

int Report(int status, const std::string& message) {
    std::fprintf(stderr, "tactivo-cli: %s\n", message.c_str());
    return status;
}

}  // namespace tactivo::cli
