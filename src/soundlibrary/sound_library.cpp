/*
 * Loads library folders, previews and sounds through a cache on disk. Fetches go through
 * FetchChecked, which downloads to a temporary file, lets an accept function judge it and only
 * then gives it its final name. For an index that function looks for index lines; for previews and
 * sounds it also does the unscrambling, so its output exists before the fetched file is committed.
 * Names are checked before any path or URL is made from them. Methods return a TaskResult, while
 * LoadLibraryFolder also reports entries and some failures to its listener.
 */
#include "soundlibrary/sound_library.h"

#include <exception>
#include <optional>
#include <system_error>

#include "audio/mp3_source.h"
#include "audio/sound_player.h"
#include "base/file_replacement.h"
#include "base/replacing_file.h"
#include "base/task_control.h"
#include "base/text_encoding.h"
#include "base/unique_fd.h"
#include "engine/usable_sound.h"
#include "soundlibrary/fetch_file.h"
#include "soundlibrary/library_messages.h"
#include "soundlibrary/library_names.h"
#include "soundlibrary/library_settings.h"
#include "soundlibrary/scrambled_file.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

bool FileExists(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Creates the folder and any missing parents; the first of them that it made, so that a failed
// fetch can take them away again (empty when all were there).
std::optional<fs::path> MakeFolder(const fs::path& folder, fs::path& firstMade) {
    std::error_code error;
    firstMade.clear();
    // Walks up until something exists, so the last value stored is the topmost missing folder:
    // with only C present, "C/a/b" ends with firstMade at "C/a".
    for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        firstMade = at;
        // A root is its own parent, so without this the walk would never end if the root seemed
        // missing.
        if (at == at.parent_path()) break;
    }
    fs::create_directories(folder, error);
    // create_directories also returns false when the folder was already there, so the outcome is
    // judged by whether the folder exists now.
    if (!fs::is_directory(folder, error)) return std::nullopt;
    return folder;
}

// Removes the folders MakeFolder made, from `folder` up to `firstMade`, as far as they are empty.
void RemoveMadeFolders(const fs::path& folder, const fs::path& firstMade) {
    if (firstMade.empty()) return;
    std::error_code error;
    for (fs::path at = folder;; at = at.parent_path()) {
        // remove takes away only an empty directory; one that another fetch has put files in stops
        // the climb, and nothing above firstMade is touched.
        if (!fs::remove(at, error) || at == firstMade || at == at.parent_path()) return;
    }
}

bool IsSafeSound(std::u16string_view folder, std::u16string_view name) {
    return IsSafeFolderPath(folder) && IsSafeLibraryName(name);
}

// A line the index format knows: a folder line with a usable name, or a sound line with a
// usable name and at least one field after it.
bool IsIndexLine(std::u16string_view line) {
    if (line.empty()) return false;
    const IndexEntry entry = ParseIndexLine(line);
    if (entry.kind == IndexEntry::Kind::kFolder) return IsSafeLibraryName(entry.folderName);
    // The comma requirement is what turns away plain text: "Not found" would pass as a sound name
    // but has no field after it.
    return entry.hasFields && IsSafeLibraryName(entry.sound.name);
}

// An index that has lines but none of them index lines is something else (a login page, an
// error text) and is not kept.
bool LooksLikeIndex(const fs::path& file) {
    bool anyLine = false;
    bool anyIndexLine = false;
    const bool read = ForEachIndexLine(file, [&](std::u16string line) {
        if (line.empty()) return;
        anyLine = true;
        anyIndexLine = anyIndexLine || IsIndexLine(line);
    });
    // An index with no lines, or only empty ones, is accepted as an empty library; one index line
    // among others is also enough.
    return read && (!anyLine || anyIndexLine);
}

// A private name for one step's file beside `file`, so that steps running at once in several
// processes never share one.
fs::path PrivateFileBeside(const fs::path& file) {
    fs::path temporary;
    // The descriptor closes on return but the file stays, holding the name until UnscrambleFile
    // replaces it. The caller has to remove it on failure.
    const UniqueFd fd = CreateTemporaryFile(file.parent_path(), temporary);
    return fd ? temporary : fs::path();
}

void RemoveFile(const fs::path& file) {
    std::error_code error;
    if (!file.empty()) fs::remove(file, error);
}

}  // namespace

SoundLibrary::SoundLibrary(LibraryLayout layout, std::uint8_t scrambleByte)
    : layout_(std::move(layout)), scrambleByte_(scrambleByte) {}

SoundLibrary SoundLibrary::FromSettings(std::u16string_view baseUrl) {
    std::u16string url = baseUrl.empty() ? LibraryBaseUrl() : std::u16string(baseUrl);
    // The folder name must be taken from url before the next line moves url away.
    const fs::path cache = LibraryCacheRoot() / CacheFolderNameForUrl(url);
    return SoundLibrary(LibraryLayout(std::move(url), cache), LibraryScrambleByte());
}

// On kOk the file is in place under its own name; on any other result the temporary file and the
// folders made for it are cleared away. Whatever accept itself created is left to the caller.
TaskResult SoundLibrary::FetchChecked(TaskControl& task, const std::u16string& url,
                                      const fs::path& file, const FetchLimits& limits,
                                      const std::function<bool(const fs::path&)>& accept,
                                      FetchFailure& failure) const {
    fs::path firstMade;
    if (!MakeFolder(file.parent_path(), firstMade)) {
        failure = FetchFailure::kCannotWrite;
        return TaskResult::kFailed;
    }
    // The fetch lands under a private name and takes the file's own only once accepted.
    ReplacingFile slot(file);
    // Starting from kFailed and kNone means an exception can end in a failure without a reason;
    // ReportFailure then treats it as a connection failure if it was the root index.
    TaskResult result = TaskResult::kFailed;
    failure = FetchFailure::kNone;
    try {
        if (!slot.Open()) {
            failure = FetchFailure::kCannotWrite;
        } else {
            result = FetchFile(task, url, slot.TemporaryPath(), limits, &failure);
            // accept sees only a complete download, still under its temporary name, so a refused
            // file never replaces an earlier good one.
            if (result == TaskResult::kOk && !accept(slot.TemporaryPath())) {
                failure = FetchFailure::kRefused;
                result = TaskResult::kFailed;
            }
            // When Commit fails, accept has already said yes and its output exists; FetchPreview
            // and DownloadSound delete it when they see the result.
            if (result == TaskResult::kOk && !slot.Commit()) {
                failure = FetchFailure::kCannotWrite;
                result = TaskResult::kFailed;
            }
        }
    } catch (const std::exception&) {
        // Out of memory or threads: the fetch fails, the program goes on.
        result = TaskResult::kFailed;
    }
    if (result != TaskResult::kOk) {
        // The temporary file goes first, because it lies in the folder and would keep it from
        // being removed.
        slot.Discard();
        RemoveMadeFolders(file.parent_path(), firstMade);
    }
    return result;
}

TaskResult SoundLibrary::FetchIndex(TaskControl& task, const std::u16string& url,
                                    const fs::path& file, bool again,
                                    FetchFailure& failure) const {
    // LoadLibraryFolder uses one variable for two fetches, so a reason left from the first must
    // not survive into the second.
    failure = FetchFailure::kNone;
    if (!again && FileExists(file)) return TaskResult::kOk;
    return FetchChecked(task, url, file, limits_.index, LooksLikeIndex, failure);
}

void SoundLibrary::ReportFailure(FetchFailure failure, bool root,
                                 LibraryFolderListener& listener) const {
    switch (failure) {
        case FetchFailure::kNoSuchFolder:
            // The message needs a local path to show; if the base URL gives none, the case ends as
            // a connection failure below.
            if (const auto path = FileUrlPath(layout_.BaseUrl())) {
                listener.OnFetchFailure(std::u16string(kNoSuchFolderPrefix) + Utf16FromPath(*path));
                return;
            }
            break;
        case FetchFailure::kRefused:
            listener.OnFetchFailure(std::u16string(kDownloadErrorText));
            return;
        case FetchFailure::kDiskFull:
            listener.OnFetchFailure(std::u16string(kCacheFullText));
            return;
        default:
            break;
    }
    // For a folder's own index, the remaining reasons give no message, and the caller learns of
    // them only through kFailed.
    if (root) listener.OnConnectionFailure();
}

TaskResult SoundLibrary::LoadLibraryFolder(TaskControl& task, std::u16string_view folder,
                                           LibraryFolderListener& listener,
                                           LoadMode mode) const {
    // This must come before the layout is asked for paths, since the layout joins whatever it is
    // given.
    if (!IsSafeFolderPath(folder)) return TaskResult::kFailed;
    task.SetStatusText(std::u16string(kConnectingStatus), 0);
    const bool again = mode == LoadMode::kFetchAgain;

    FetchFailure failure = FetchFailure::kNone;
    // The root index is needed for subfolders as well, but is fetched anew only when the root
    // itself is reloaded: for "drums" with kFetchAgain, a cached root index is kept and only the
    // index of "drums" is fetched.
    const TaskResult rootResult = FetchIndex(task, layout_.RootIndexUrl(), layout_.RootIndexFile(),
                                             again && folder.empty(), failure);
    // A cancelled fetch is the user's choice, not a failed connection.
    if (rootResult == TaskResult::kCancelled) return TaskResult::kCancelled;
    if (rootResult != TaskResult::kOk) {
        ReportFailure(failure, true, listener);
        return TaskResult::kFailed;
    }
    if (!folder.empty()) {
        const TaskResult folderResult = FetchIndex(task, layout_.FolderIndexUrl(folder),
                                                   layout_.FolderIndexFile(folder), again, failure);
        // A cancelled fetch returns below without a message.
        if (folderResult == TaskResult::kFailed) ReportFailure(failure, false, listener);
        if (folderResult != TaskResult::kOk) return folderResult;
    }

    bool stopped = false;
    const auto entry = [&](std::u16string line) {
        // ForEachIndexLine cannot be ended early, so once a stop is seen the flag stays set and
        // the remaining lines pass through unused. The assignment inside the condition is
        // intended.
        if (stopped || (stopped = task.IsStopRequested())) return;
        if (line.empty()) return;
        const IndexEntry found = ParseIndexLine(line);
        if (found.kind == IndexEntry::Kind::kFolder) {
            const std::u16string path = ChildFolderPath(folder, found.folderName);
            // Both checks are needed. The name "a/b" would make an allowed path but is not a
            // single name, and an empty name in the root would lead back to the root.
            // CanFetchFolder adds the depth limit, so a folder at level three can have no
            // children.
            if (!IsSafeLibraryName(found.folderName) || !CanFetchFolder(path)) {
                listener.OnEntrySkipped(line);
                return;
            }
            listener.OnLibraryFolder(found.folderName, path);
        } else {
            // hasFields is not asked for here, so a line with nothing but a name still gives a
            // sound.
            if (!CanFetchSound(folder, found.sound.name)) {
                listener.OnEntrySkipped(line);
                return;
            }
            LibrarySound sound{std::u16string(folder), found.sound, false};
            sound.downloaded = IsDownloaded(folder, sound.fields.name);
            listener.OnLibrarySound(sound);
        }
    };
    // This also catches standard exceptions thrown by the listener's callbacks; entries reported
    // before one remain reported.
    try {
        if (!ForEachIndexLine(layout_.FolderIndexFile(folder), entry)) return TaskResult::kFailed;
    } catch (const std::exception&) {
        return TaskResult::kFailed;
    }
    return stopped ? TaskResult::kCancelled : TaskResult::kOk;
}

bool SoundLibrary::CanFetchFolder(std::u16string_view folder) const {
    return IsSafeFolderPath(folder) && IsFetchableUrl(layout_.FolderIndexUrl(folder));
}

// Both addresses must be usable before a sound is listed, so a listed sound is not later turned
// down by this same check in FetchPreview or DownloadSound.
bool SoundLibrary::CanFetchSound(std::u16string_view folder, std::u16string_view name) const {
    return IsSafeSound(folder, name) && IsFetchableUrl(layout_.SoundUrl(folder, name)) &&
           IsFetchableUrl(layout_.PreviewUrl(folder, name));
}

bool SoundLibrary::IsDownloaded(std::u16string_view folder, std::u16string_view name) const {
    return IsSafeSound(folder, name) && FileExists(layout_.ScrambledSoundFile(folder, name));
}

PreviewFile SoundLibrary::FetchPreview(TaskControl& task, std::u16string_view folder,
                                       std::u16string_view name) const {
    PreviewFile preview;
    if (!CanFetchSound(folder, name)) return preview;
    preview.mp3 = layout_.PreviewMp3File(folder, name);
    // An MP3 from an earlier preview is used as it is, without contacting the server.
    if (FileExists(preview.mp3)) {
        preview.result = TaskResult::kOk;
        return preview;
    }
    const fs::path scrambled = layout_.ScrambledPreviewFile(folder, name);
    task.SetStatusText(std::u16string(kDownloadingStatus), 0);
    task.SetStatusText(Utf16FromPath(scrambled.filename()), 1);
    FetchFailure failure = FetchFailure::kNone;
    // Runs as the accept step, so the MP3 is written from the temporary download and a failed
    // unscrambling makes the whole fetch fail.
    const auto unscramble = [&](const fs::path& fetched) {
        return UnscrambleFile(fetched, preview.mp3, scrambleByte_);
    };
    // The scrambled preview is not kept: only its MP3 is.
    preview.result = FetchChecked(task, layout_.PreviewUrl(folder, name), scrambled, limits_.sound,
                                  unscramble, failure);
    RemoveFile(scrambled);
    // An MP3 left by a failed Commit would be taken for a finished preview next time.
    if (preview.result != TaskResult::kOk) RemoveFile(preview.mp3);
    return preview;
}

// Produces a WAV from the cached scrambled file if there is one, otherwise from a new download. On
// success the WAV has a temporary name of its own, and the scrambled file stays in the cache,
// where IsDownloaded looks for it.
SoundDownload SoundLibrary::DownloadSound(TaskControl& task, std::u16string_view folder,
                                          std::u16string_view name) const {
    SoundDownload download;
    if (!CanFetchSound(folder, name)) return download;
    const fs::path scrambled = layout_.ScrambledSoundFile(folder, name);
    fs::path wav;
    // Unscrambled under a name of this step's own, and kept only when it is a usable sound.
    const auto unscramble = [&](const fs::path& vq) {
        // wav is captured by reference, so the path chosen here is what the end of DownloadSound
        // hands over or deletes; it is cleared on refusal because the file is already gone.
        wav = PrivateFileBeside(scrambled);
        if (wav.empty()) return false;
        if (UnscrambleFile(vq, wav, scrambleByte_) && IsUsableSound(Utf16FromPath(wav))) return true;
        RemoveFile(wav);
        wav.clear();
        return false;
    };
    if (FileExists(scrambled)) {
        // Set before the outcome is known, so it is true even if the cached file turns out to be
        // unusable.
        download.reDownloaded = true;
        download.result = unscramble(scrambled) ? TaskResult::kOk : TaskResult::kFailed;
        // A cached sound that is no sound is dropped, so that the next download fetches it.
        if (download.result != TaskResult::kOk) RemoveFile(scrambled);
    } else {
        task.SetStatusText(std::u16string(kDownloadingStatus), 0);
        task.SetStatusText(std::u16string(name), 1);
        FetchFailure failure = FetchFailure::kNone;
        download.result = FetchChecked(task, layout_.SoundUrl(folder, name), scrambled,
                                       limits_.sound, unscramble, failure);
        download.diskFull = failure == FetchFailure::kDiskFull;
    }
    if (download.result == TaskResult::kOk) {
        download.wav = wav;
    } else {
        // Matters when unscrambling succeeded but Commit failed; after a refusal wav is empty and
        // RemoveFile does nothing.
        RemoveFile(wav);
    }
    return download;
}

bool PlayPreview(LSoundPlayer& player, const fs::path& mp3) {
    // The running preview is stopped before the new file is opened, so it ends even when the new
    // one proves unusable and false is returned.
    if (player.IsPlaying()) player.Stop();
    const SourceRef source = MakeSource<LMp3Source>(Utf16FromPath(mp3));
    if (source->Status() != kSourceUsable) return false;
    return player.Start(source);
}

}  // namespace tactivo
