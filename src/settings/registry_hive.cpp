#include "settings/registry_hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "base/unique_fd.h"
#include "settings/file_replacement.h"
#include "settings/settings_warning.h"
#include "settings/xdg_folders.h"

namespace tactivo {

namespace {

namespace fs = std::filesystem;

enum class HiveRead { kRead, kMissing, kUnreadable };

// Reads the hive without ever blocking: a FIFO or a device in its place is refused, as is a
// folder. An unreadable hive is named once on standard error.
HiveRead ReadFile(const fs::path& path, std::string& out) {
    out.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd && errno == ENOENT) return HiveRead::kMissing;
    struct stat st {};
    if (fd && ::fstat(fd.Get(), &st) == 0 && !S_ISREG(st.st_mode)) {
        WarnOnce(path, "not regular",
                 "the settings file " + path.string() + " is not a regular file; using the defaults");
        return HiveRead::kUnreadable;
    }
    if (!fd || !ReadToEnd(fd.Get(), out)) {
        WarnOnce(path, "unreadable",
                 "cannot read the settings file " + path.string() + " (" + std::strerror(errno) +
                     "); using the defaults");
        out.clear();
        return HiveRead::kUnreadable;
    }
    return HiveRead::kRead;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Whether a "<hive>.broken-<time>" copy of exactly these bytes is already there: a hive that
// cannot be replaced (a full disk) is copied once, not at every attempt.
bool HasDamagedCopy(const fs::path& path, const std::string& content) {
    const std::string prefix = path.filename().string() + ".broken-";
    std::error_code error;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->path().filename().string().starts_with(prefix)) continue;
        std::string copy;
        if (ReadFile(it->path(), copy) == HiveRead::kRead && copy == content) return true;
    }
    return false;
}

// Keeps the damaged bytes as a new "<hive>.broken-<time>" file, complete or not at all; never
// replaces an older copy.
bool KeepDamagedCopy(const fs::path& path, const std::string& content) {
    if (HasDamagedCopy(path, content)) return true;
    const std::string base = path.string() + ".broken-" + TimeStamp();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (!PlaceNewFile(name, content)) {
            if (errno == EEXIST) continue;
            return false;
        }
        std::fprintf(stderr,
                     "tactivo: the settings file %s was damaged; kept it as %s and started a new "
                     "one from what was legible\n",
                     path.c_str(), name.c_str());
        return true;
    }
    return false;
}

}  // namespace

fs::path HivePath(HiveRoot root) {
    if (root == HiveRoot::kCurrentUser) {
        const fs::path dir = EnvironmentFolder("TACTIVO_CONFIG_DIR");
        return (dir.empty() ? XdgConfigHome() / "Orvalle Software" : dir) / "user.reg";
    }
    const fs::path dir = EnvironmentFolder("TACTIVO_MACHINE_CONFIG_DIR");
    return (dir.empty() ? fs::path("/etc/xdg/Orvalle Software") : dir) / "machine.reg";
}

Hive ReadHive(HiveRoot root) {
    const fs::path path = HivePath(root);
    std::string content;
    if (ReadFile(path, content) != HiveRead::kRead) return Hive{};
    ParsedHive parsed = ParseHive(content);
    if (!parsed.intact) {
        WarnOnce(path, "damaged",
                 "the settings file " + path.string() + " is damaged; reading what is legible");
    }
    return std::move(parsed.hive);
}

bool UpdateHive(HiveRoot root, const std::function<bool(Hive&)>& change) {
    const fs::path path = HivePath(root);
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);

    const fs::path lockPath = path.string() + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!lock) return false;
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }

    // A hive that cannot be read is never replaced: its values would be lost.
    std::string content;
    if (ReadFile(path, content) == HiveRead::kUnreadable) return false;
    ParsedHive parsed = ParseHive(content);
    if (!change(parsed.hive)) return true;
    if (!parsed.intact && !KeepDamagedCopy(path, content)) return false;
    return ReplaceFileContent(path, SerializeHive(parsed.hive));
}

}  // namespace tactivo
