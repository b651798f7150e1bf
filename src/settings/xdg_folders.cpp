/*
 * Finds base folders from environment variables, falling back to the account database and at last
 * to the root folder.
 */
#include "settings/xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tactivo {

namespace fs = std::filesystem;

fs::path EnvironmentFolder(const char* variable) {
    const char* value = std::getenv(variable);
    return (value != nullptr && value[0] != '\0') ? fs::path(value) : fs::path();
}

fs::path HomeFolder() {
    fs::path home = EnvironmentFolder("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The call can succeed without a matching account, leaving found null. The strings of entry
    // lie in buffer, so the path is copied out before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return fs::path(found->pw_dir);
    }
    return fs::path("/");
}

// The XDG rules ignore a relative value.
static fs::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
    fs::path folder = EnvironmentFolder(variable);
    // An empty path is not absolute, so an unset variable takes the fallback too.
    return folder.is_absolute() ? folder : HomeFolder() / fallbackBelowHome;
}

fs::path XdgConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path XdgDataHome() {
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

}  // namespace tactivo
