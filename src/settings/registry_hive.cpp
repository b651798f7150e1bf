#include "settings/registry_hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "base/unique_fd.h"
#include "settings/xdg_folders.h"

namespace tactivo {

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& out) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        out.clear();
        return errno == ENOENT;
    }
    return ReadToEnd(fd.Get(), out);
}

// Says once per process and hive that a damaged hive is being read.
void WarnDamagedOnce(const fs::path& path) {
    static std::mutex mutex;
    static std::set<fs::path> warned;
    std::lock_guard lock(mutex);
    if (!warned.insert(path).second) return;
    std::fprintf(stderr, "tactivo: the settings file %s is damaged; reading what is legible\n",
                 path.c_str());
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Writes the damaged bytes to a new "<hive>.broken-<time>" file; never replaces an older copy.
bool KeepDamagedCopy(const fs::path& path, const std::string& content) {
    const std::string base = path.string() + ".broken-" + TimeStamp();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (!WriteAll(fd.Get(), content) || ::fsync(fd.Get()) != 0) return false;
        std::fprintf(stderr,
                     "tactivo: the settings file %s was damaged; kept it as %s and started a new "
                     "one from what was legible\n",
                     path.c_str(), name.c_str());
        return true;
    }
    return false;
}

// Replaces the hive with a temporary file and one rename, so that a reader or a crash sees
// either the old or the new hive, never a part of one.
bool ReplaceFile(const fs::path& path, const std::string& content) {
    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd) return false;
    const bool written = WriteAll(fd.Get(), content) && ::fsync(fd.Get()) == 0;
    fd.Reset();
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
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
    if (!ReadFile(path, content)) return Hive{};
    ParsedHive parsed = ParseHive(content);
    if (!parsed.intact) WarnDamagedOnce(path);
    return std::move(parsed.hive);
}

bool UpdateHive(HiveRoot root, const std::function<bool(Hive&)>& change) {
    const fs::path path = HivePath(root);
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);

    const fs::path lockPath = path.string() + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!lock) return false;
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }

    std::string content;
    if (!ReadFile(path, content)) return false;
    ParsedHive parsed = ParseHive(content);
    if (!change(parsed.hive)) return true;
    if (!parsed.intact && !KeepDamagedCopy(path, content)) return false;
    return ReplaceFile(path, SerializeHive(parsed.hive));
}

}  // namespace tactivo
