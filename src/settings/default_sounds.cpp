#include "settings/default_sounds.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

#include "base/unique_fd.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSoundFolder = "metronome";

fs::path ProgramPath() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe;
}

bool IsBelow(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error || base.empty()) return false;
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

bool CopyOne(const fs::path& from, const fs::path& to) {
    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        to.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::error_code error;
    if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error)) return false;
    // Another copy of the program may have put it there meanwhile; theirs is as good.
    const bool moved = MoveFileNoReplace(temporary, to);
    fs::remove(temporary, error);
    return moved;
}

}  // namespace

std::vector<fs::path> DefaultSoundSources() { return ProgramShareFolders(kSoundFolder); }

std::vector<fs::path> ProgramShareFolders(const std::string& folder) {
    std::vector<fs::path> sources;
    const fs::path exe = ProgramPath();
    const fs::path buildShare = TACTIVO_BUILD_SHARE_DIR;
    // The build tree's share folder is <build>/share/tactivo.
    if (!exe.empty() && IsBelow(exe, buildShare.parent_path().parent_path())) {
        sources.push_back(buildShare / folder);
    }
    if (!exe.empty()) {
        sources.push_back(exe.parent_path().parent_path() / "share" / "tactivo" / folder);
    }
    const fs::path installed = fs::path(TACTIVO_INSTALL_SHARE_DIR) / folder;
    if (sources.empty() || sources.back() != installed) sources.push_back(installed);
    return sources;
}

void CopyMissingDefaultSounds(const std::vector<fs::path>& sources, const fs::path& target) {
    for (const fs::path& source : sources) {
        std::error_code error;
        for (fs::directory_iterator it(source, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".wav" || !it->is_regular_file(error)) continue;
            const fs::path destination = target / it->path().filename();
            if (!fs::exists(destination, error)) CopyOne(it->path(), destination);
        }
    }
}

}  // namespace tactivo
