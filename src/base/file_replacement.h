#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "base/unique_fd.h"

namespace tactivo {

// Files change by whole-file replacement: the new content goes to a temporary file in the same
// folder, is synced, and takes the old name in one rename. A reader, a crash or a full
// disk leaves either the old file or the new one, never a part of one. The temporary name is
// short (".tactivo-<pid>-<n>.tmp"), so any name that fits the folder can be replaced.

// Replaces the file at path with content. A symlink is followed: its target is replaced and the
// link stays. An existing file keeps its permission bits; a new one gets 0666 less the umask.
// False with errno set when anything failed; the old file is then untouched.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view content);

// Puts a complete new file at path, never replacing one that is there (errno EEXIST then).
bool PlaceNewFile(const std::filesystem::path& path, std::string_view content);
// The same under the first free one of nameFor(1), nameFor(2), ... (all in one folder), written
// once; the number taken, or 0 with errno set.
std::int32_t PlaceNewNumberedFile(std::string_view content,
                                  const std::function<std::filesystem::path(std::int32_t)>& nameFor);

// The pieces, for a writer that streams its file: the file a path finally names (symlinks
// followed, relative ones from the link's folder; a dangling link names its target), and a new
// temporary file in a folder, opened for reading and writing, with its path in temporary.
std::filesystem::path FinalTarget(const std::filesystem::path& path);
// Before it makes one, it removes the temporary files in the folder whose process has gone.
UniqueFd CreateTemporaryFile(const std::filesystem::path& folder, std::filesystem::path& temporary);
// Removes the temporary files in the folder that a process left when it died; never those of
// a process still running.
void RemoveStaleTemporaries(const std::filesystem::path& folder);
// The permission bits a replacement of target must carry: those of the file there, or none
// (a new file keeps what creation gave it) when there is no file.
std::optional<mode_t> ModeToKeep(const std::filesystem::path& target);
// Writes all of data to fd through the write function below; false with errno set.
bool WriteFileBytes(int fd, std::string_view data);

// The write(2) that both go through. Tests put in one that fails part-way, as a full disk would;
// returns the one it replaced.
using FileWriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);
FileWriteFunction SetFileWriteFunction(FileWriteFunction write);

}  // namespace tactivo
