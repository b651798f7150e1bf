/*
 * Replaces or creates whole files by writing to a temporary file in the same folder and moving it
 * into place. The temporary is created, given its mode, written, synced and closed before any
 * move, so the final name never shows partial content. When a step fails the temporary is
 * unlinked, with errno kept from the failing step across that clean-up. Temporary names carry the
 * process id, which lets a later creation in the folder clear out those of processes that have
 * ended. The write function is a process-wide atomic pointer that can be swapped at run time.
 */
#include "base/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include "base/unique_fd.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSymlinkHops = 40;  // as the kernel allows

std::atomic<FileWriteFunction> writeFunction{&::write};

// Keeps errno across the clean-up calls that follow a failure.
class SavedErrno {
public:
    SavedErrno() : saved_(errno) {}
    ~SavedErrno() { errno = saved_; }

private:
    int saved_;
};

}  // namespace

// One write may take only part of the data: if 4096 of 10000 bytes are accepted, the next round
// offers the remaining 5904. A call interrupted by a signal before it wrote anything is repeated
// with the same bytes.
bool WriteFileBytes(int fd, std::string_view data) {
    const FileWriteFunction write = writeFunction.load();
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Any failure of stat gives no mode, not only a missing file. The mask keeps the set-user-ID,
// set-group-ID and sticky bits along with the nine permission bits, and drops the file type.
std::optional<mode_t> ModeToKeep(const fs::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) return std::nullopt;
    return existing.st_mode & 07777;
}

fs::path FinalTarget(const fs::path& path) {
    fs::path target = path;
    // The bound ends a loop of links; after 40 hops the last path reached is returned even if it
    // is itself a link.
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error) return target;
        // A relative link counts from the link's own folder: /a/link holding ../b/f becomes
        // /a/../b/f.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

namespace {

constexpr std::string_view kTemporaryPrefix = ".tactivo-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The process id in a temporary file's name, ".tactivo-<pid>-<n>.tmp"; 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Reading *end stays inside the name: the suffix is still there, and its dot stops the number
    // at the latest. ".tactivo-412-3.tmp" gives 412, while ".tactivo-412.tmp" gives 0 for want of
    // the second dash.
    if (error != std::errc() || end == name.data() || *end != '-' || pid <= 0) return 0;
    return pid;
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it runs under
// another user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void RemoveStaleTemporaries(const fs::path& folder) {
    SavedErrno keep;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = TemporaryOwner(it->path().filename().native());
        // Only a writer that died (kill -9, a crash) leaves its own behind for good.
        if (owner != 0 && owner != ::getpid() && ProcessIsGone(owner)) ::unlink(it->path().c_str());
    }
}

UniqueFd CreateTemporaryFile(const fs::path& folder, fs::path& temporary) {
    // Shared by all threads, so two of them in one process never try the same number at once,
    // short of the counter wrapping round.
    static std::atomic<unsigned> counter{0};
    RemoveStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / (".tactivo-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++) + ".tmp");
        UniqueFd fd(::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        // Only a name already taken is worth another number; any other error, such as a missing
        // folder, would repeat, so it goes straight back with errno set.
        if (fd || errno != EEXIST) return fd;
    }
    return UniqueFd();
}

namespace {

// Writes content to a new temporary file in folder; its path on success, empty (errno set) on
// failure, with nothing left behind.
fs::path WriteTemporary(const fs::path& folder, std::string_view content, const mode_t* mode) {
    fs::path temporary;
    UniqueFd fd = CreateTemporaryFile(folder, temporary);
    if (!fd) return {};
    const bool written = (mode == nullptr || ::fchmod(fd.Get(), *mode) == 0) &&
                         WriteFileBytes(fd.Get(), content) && ::fsync(fd.Get()) == 0;
    // The descriptor is closed even after a failed write, and a failed close counts as a failure
    // because some file systems report write errors only there.
    const int closed = ::close(fd.Release());
    if (!written || closed != 0) {
        SavedErrno keep;
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

}  // namespace

bool ReplaceFileContent(const fs::path& path, std::string_view content) {
    // Renaming over the link itself would replace the link, so the final target is found first and
    // its folder also holds the temporary.
    const fs::path target = FinalTarget(path);
    const std::optional<mode_t> mode = ModeToKeep(target);
    const fs::path temporary = WriteTemporary(target.parent_path(), content, mode ? &*mode : nullptr);
    if (temporary.empty()) return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        SavedErrno keep;
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool PlaceNewFile(const fs::path& path, std::string_view content) {
    const fs::path temporary = WriteTemporary(path.parent_path(), content, nullptr);
    if (temporary.empty()) return false;
    if (!MoveFileNoReplace(temporary, path)) {
        SavedErrno keep;
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::int32_t PlaceNewNumberedFile(std::string_view content,
                                  const std::function<fs::path(std::int32_t)>& nameFor) {
    const fs::path temporary = WriteTemporary(nameFor(1).parent_path(), content, nullptr);
    if (temporary.empty()) return 0;
    // The content is already on disk, so each round only tries another name. With the first two
    // names taken, the third try returns 3; an error other than EEXIST ends the search.
    for (std::int32_t number = 1; number > 0; ++number) {
        if (MoveFileNoReplace(temporary, nameFor(number))) return number;
        if (errno != EEXIST) break;
    }
    SavedErrno keep;
    ::unlink(temporary.c_str());
    return 0;
}

// Null puts the system's own write back.
FileWriteFunction SetFileWriteFunction(FileWriteFunction write) {
    return writeFunction.exchange(write != nullptr ? write : &::write);
}

}  // namespace tactivo
