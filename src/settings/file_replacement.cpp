/*
 * Writes files so that a reader finds either the old content or the complete new one.
 * WriteTemporary puts the content into a new file in the destination's own folder and syncs it,
 * and the public functions differ in how they move it into place: over the existing file, to a
 * free name, or to the first free number. On failure they delete the temporary file and leave the
 * cause in errno for the caller.
 */
#include "settings/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
    // Must be constructed before the clean-up call; the destructor then restores the value as the
    // function returns.
    SavedErrno() : saved_(errno) {}
    ~SavedErrno() { errno = saved_; }

private:
    int saved_;
};

bool WriteAllThrough(int fd, std::string_view data) {
    const FileWriteFunction write = writeFunction.load();
    while (!data.empty()) {
        // A write may take part of the data: if 4 of 10 bytes went out, the next round offers the
        // other 6.
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// Follows links by hand because a rename onto a link would replace the link and not the file it
// points to. A name that does not exist is returned as it is, so a new file can be created there.
fs::path FinalTarget(const fs::path& path) {
    fs::path target = path;
    for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error) return target;
        // A relative link counts from the folder that holds it: "/a/link" pointing to "b/c" leads
        // to "/a/b/c".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

UniqueFd CreateTemporaryFile(const fs::path& folder, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps running programs apart and the shared counter keeps threads apart.
        // A file left by an earlier process with the same id makes O_EXCL fail, and the next
        // number is tried.
        temporary = folder / (".tactivo-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++) + ".tmp");
        UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
    // fchmod sets the mode exactly, where the mode given to open is narrowed by the umask. The
    // sync comes before the caller's rename, so that a crash cannot leave the final name on
    // content that never reached the disk.
    const bool written = (mode == nullptr || ::fchmod(fd.Get(), *mode) == 0) &&
                         WriteAllThrough(fd.Get(), content) && ::fsync(fd.Get()) == 0;
    // Closed by hand because close can report a write error too; Release keeps the descriptor from
    // being closed twice.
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
    const fs::path target = FinalTarget(path);
    struct stat existing {};
    mode_t mode = 0;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) mode = existing.st_mode & 07777;
    // The temporary file must be in the target's folder, as rename does not work across file
    // systems.
    const fs::path temporary = WriteTemporary(target.parent_path(), content, exists ? &mode : nullptr);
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

// The content is written once and then tried under rising numbers: with 1 and 2 taken it becomes
// 3. Since the move itself detects a taken name, two programs cannot get the same number. Returns
// 0 on failure.
std::int32_t PlaceNewNumberedFile(std::string_view content,
                                  const std::function<fs::path(std::int32_t)>& nameFor) {
    const fs::path temporary = WriteTemporary(nameFor(1).parent_path(), content, nullptr);
    if (temporary.empty()) return 0;
    for (std::int32_t number = 1; number > 0; ++number) {
        if (MoveFileNoReplace(temporary, nameFor(number))) return number;
        if (errno != EEXIST) break;
    }
    SavedErrno keep;
    ::unlink(temporary.c_str());
    return 0;
}

// Null brings back the system's write. The previous function is returned so that the caller can
// restore it.
FileWriteFunction SetFileWriteFunction(FileWriteFunction write) {
    return writeFunction.exchange(write != nullptr ? write : &::write);
}

}  // namespace tactivo
