#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "base/task_control.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/list_field.h"
#include "cli/output_file.h"
#include "cli/terminal.h"
#include "base/text_encoding.h"
#include "base/unique_fd.h"
#include "soundlibrary/fetch_file.h"
#include "soundlibrary/library_messages.h"
#include "soundlibrary/library_names.h"
#include "soundlibrary/sound_library.h"

namespace tactivo::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBlockBytes = 65536;

// The task context of the library steps: Ctrl+C, SIGTERM and SIGHUP cancel at the next poll.
class SignalTask : public TaskControl {
public:
    SignalTask() { InstallStopSignalHandlers(); }
    bool IsStopRequested() const override { return StopSignalReceived(); }
};

std::string Text(std::u16string_view text) { return Utf8FromUtf16(text); }

// A folder as typed: "music/", as list prints it, names the folder music.
std::u16string FolderArgument(const std::string& folder) {
    std::u16string path = Utf16FromUtf8(folder);
    if (path.ends_with(u'/')) path.pop_back();
    return path;
}

class LibrarySession {
public:
    LibrarySession(const SoundLibrary& library, TaskControl& task) : library_(library), task_(task) {}

    // Walks from the top down to `folder`, each step only into a folder its parent lists, as
    // the window's tree does; the listing of `folder` on success, else the exit status.
    // With kFetchAgain, the index of `folder` itself is fetched again; those above it are not.
    int Load(const std::string& folder, LibraryFolderContents& listing,
             LoadMode mode = LoadMode::kUseCache) {
        const std::u16string wanted = FolderArgument(folder);
        if (!IsSafeFolderPath(wanted)) return NoFolder(folder);
        std::u16string path;
        std::u16string_view rest = wanted;
        while (true) {
            listing = LibraryFolderContents();
            const TaskResult result =
                library_.LoadLibraryFolder(task_, path, listing, rest.empty() ? mode : LoadMode::kUseCache);
            if (listing.connectionFailed) return Report(kExitFailed, Text(kConnectionFailureText));
            if (!listing.failure.empty()) return Report(kExitFailed, Text(listing.failure));
            if (result == TaskResult::kCancelled) return Report(kExitInterrupted, "interrupted");
            if (result != TaskResult::kOk) {
                return Report(kExitFailed, "the index of folder '" + Text(path) + "' could not be fetched");
            }
            if (rest.empty()) return kExitOk;
            const std::size_t slash = rest.find(u'/');
            const std::u16string_view next = rest.substr(0, slash);
            if (std::none_of(listing.folders.begin(), listing.folders.end(),
                             [&](const LibraryFolderContents::Folder& f) { return f.name == next; })) {
                return NoFolder(folder);
            }
            path = ChildFolderPath(path, next);
            rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
        }
    }

private:
    static int NoFolder(const std::string& folder) {
        return Report(kExitBadInput, "the library has no folder '" + folder + "'");
    }

    const SoundLibrary& library_;
    TaskControl& task_;
};

int List(const SoundLibrary& library, TaskControl& task, const LibraryRequest& request) {
    LibraryFolderContents listing;
    if (const int status = LibrarySession(library, task).Load(request.folder, listing, request.refresh ? LoadMode::kFetchAgain : LoadMode::kUseCache); status != kExitOk) {
        return status;
    }
    std::vector<std::u16string> folders;
    for (const LibraryFolderContents::Folder& folder : listing.folders) folders.push_back(folder.name);
    std::sort(folders.begin(), folders.end());
    // The texts come from the library's server.
    for (const std::u16string& folder : folders) std::printf("%s/\n", ListField(folder).c_str());
    for (const LibrarySound& sound : listing.sounds) {
        const SoundFields& f = sound.fields;
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", ListField(f.name).c_str(),
                    ListField(f.length).c_str(), ListField(f.sizeMb).c_str(),
                    ListField(f.composer).c_str(), ListField(f.publisher).c_str(),
                    sound.downloaded ? Text(kDownloadedText).c_str() : "");
    }
    return kExitOk;
}

// Copies the downloaded WAVE to the user's file a block at a time; a regular file changes only
// once the copy is whole.
bool CopyToOutput(const fs::path& wav, const std::string& output) {
    const UniqueFd in(::open(wav.c_str(), O_RDONLY | O_CLOEXEC));
    OutputFile out;
    if (!in || !out.Open(output)) return false;
    std::vector<char> block(kCopyBlockBytes);
    for (;;) {
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!WriteAll(out.Fd(), std::string_view(block.data(), static_cast<std::size_t>(got)))) return false;
    }
    return out.Commit();
}

int Get(const SoundLibrary& library, TaskControl& task, const LibraryRequest& request,
        const std::string& output) {
    LibraryFolderContents listing;
    if (const int status = LibrarySession(library, task).Load(request.folder, listing); status != kExitOk) {
        return status;
    }
    const std::u16string name = Utf16FromUtf8(request.name);
    const bool listed = std::any_of(listing.sounds.begin(), listing.sounds.end(),
                                    [&](const LibrarySound& s) { return s.fields.name == name; });
    if (!listed) {
        return Report(kExitBadInput, "folder '" + request.folder + "' has no sound '" + request.name + "'");
    }
    const SoundDownload download = library.DownloadSound(task, FolderArgument(request.folder), name);
    if (download.result == TaskResult::kCancelled) return Report(kExitInterrupted, "interrupted; nothing was written");
    if (download.diskFull) return Report(kExitFailed, Text(kCacheFullText));
    if (download.result != TaskResult::kOk) return Report(kExitFailed, Text(kDownloadErrorText));
    const bool copied = CopyToOutput(download.wav, output);
    const int copyError = errno;
    // The cache keeps the scrambled sound; the plain copy was only for the caller.
    std::error_code error;
    fs::remove(download.wav, error);
    if (!copied) return Report(kExitBadInput, "cannot write '" + output + "': " + std::strerror(copyError));
    // The sound itself may be on standard output; the note then goes with the other messages.
    std::fprintf(output == OutputFile::kStandardOutput ? stderr : stdout, "%s\n",
                 Text(download.reDownloaded ? kReDownloadedText : kDownloadedText).c_str());
    return kExitOk;
}

}  // namespace

int RunLibrary(const CommandLine& line) {
    const LibraryRequest& request = line.library;
    const std::u16string baseUrl = Utf16FromUtf8(request.baseUrl.value_or(""));
    if (request.baseUrl && !LibraryUrlScheme(baseUrl)) {
        return Report(kExitBadInput, "'--base-url' needs an http:// or file:// address, not '" +
                                         *request.baseUrl + "'");
    }
    const SoundLibrary library = SoundLibrary::FromSettings(baseUrl);
    SignalTask task;
    if (request.action == LibraryRequest::Action::kGet) return Get(library, task, request, line.outputPath);
    return List(library, task, request);
}

}  // namespace tactivo::cli
