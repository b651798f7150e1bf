/*
 * Fills a folder with the default sounds it lacks, taken from the places where the program's
 * shared data may be. ProgramShareFolders derives these places from the running program's path and
 * the configured folders, and CopyMissingDefaultSounds goes through them in that order. A sound
 * copied from one source then counts as present, so later sources cannot override it.
 */
#include "settings/default_sounds.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "base/unique_fd.h"
#include "settings/file_replacement.h"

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
    // Compares whole path components, so "/work/build2/app" is not below "/work/build".
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

// Empty on success, else why the copy failed.
std::string CopyOne(const fs::path& from, const fs::path& to) {
    std::string content;
    // O_NONBLOCK keeps the open from waiting for a writer if the name leads to a FIFO.
    UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in || !ReadToEnd(in.Get(), content)) {
        return "cannot read the default sound '" + from.string() + "': " + std::strerror(errno);
    }
    // Another copy of the program may have put it there meanwhile; theirs is as good.
    if (PlaceNewFile(to, content) || errno == EEXIST) return {};
    return "cannot copy the default sound '" + from.filename().string() + "' to '" +
           to.parent_path().string() + "': " + std::strerror(errno);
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
        // A program at "/opt/t/bin/app" looks in "/opt/t/share/tactivo".
        sources.push_back(exe.parent_path().parent_path() / "share" / "tactivo" / folder);
    }
    const fs::path installed = fs::path(TACTIVO_INSTALL_SHARE_DIR) / folder;
    // The two paths are equal when the program runs from the configured installation; the folder
    // is then listed once.
    if (sources.empty() || sources.back() != installed) sources.push_back(installed);
    return sources;
}

std::string CopyMissingDefaultSounds(const std::vector<fs::path>& sources, const fs::path& target) {
    std::string firstFailure;
    for (const fs::path& source : sources) {
        std::error_code error;
        // A source that cannot be opened ends its loop at once and is not reported as a failure,
        // since a place on the list need not exist.
        for (fs::directory_iterator it(source, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".wav" || !it->is_regular_file(error)) continue;
            const fs::path destination = target / it->path().filename();
            std::error_code missing;
            // symlink_status does not follow links, so a link the user put there counts as present
            // even if its target is gone.
            if (fs::exists(fs::symlink_status(destination, missing))) continue;
            std::string failure = CopyOne(it->path(), destination);
            // A failure does not stop the loop: the remaining sounds are still copied, and the
            // first cause is kept.
            if (firstFailure.empty()) firstFailure = std::move(failure);
        }
    }
    return firstFailure;
}

}  // namespace tactivo
