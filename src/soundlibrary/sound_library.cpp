#include "soundlibrary/sound_library.h"

#include <system_error>

#include "audio/mp3_source.h"
#include "audio/sound_player.h"
#include "base/task_control.h"
#include "base/text_encoding.h"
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

bool MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

bool IsSafeSound(std::u16string_view folder, std::u16string_view name) {
    return IsSafeFolderPath(folder) && IsSafeLibraryName(name);
}

}  // namespace

SoundLibrary::SoundLibrary(LibraryLayout layout, std::uint8_t scrambleByte)
    : layout_(std::move(layout)), scrambleByte_(scrambleByte) {}

SoundLibrary SoundLibrary::FromSettings(std::u16string_view baseUrl) {
    std::u16string url = baseUrl.empty() ? LibraryBaseUrl() : std::u16string(baseUrl);
    const fs::path cache = LibraryCacheRoot() / CacheFolderNameForUrl(url);
    return SoundLibrary(LibraryLayout(std::move(url), cache), LibraryScrambleByte());
}

TaskResult SoundLibrary::EnsureFetched(TaskControl& task, const std::u16string& url,
                                const fs::path& file) const {
    if (FileExists(file)) return TaskResult::kOk;
    if (!MakeFolder(file.parent_path())) return TaskResult::kFailed;
    return FetchFile(task, url, file);
}

TaskResult SoundLibrary::LoadLibraryFolder(TaskControl& task, std::u16string_view folder,
                                    LibraryFolderListener& listener) const {
    if (!IsSafeFolderPath(folder)) return TaskResult::kFailed;
    task.SetStatusText(std::u16string(kConnectingStatus), 0);

    const TaskResult rootResult = EnsureFetched(task, layout_.RootIndexUrl(), layout_.RootIndexFile());
    // A cancelled fetch is the user's choice, not a failed connection.
    if (rootResult == TaskResult::kCancelled) return TaskResult::kCancelled;
    if (!FileExists(layout_.RootIndexFile())) {
        listener.OnConnectionFailure();
        return TaskResult::kFailed;
    }
    if (!folder.empty()) {
        const TaskResult folderResult =
            EnsureFetched(task, layout_.FolderIndexUrl(folder), layout_.FolderIndexFile(folder));
        if (folderResult != TaskResult::kOk) return folderResult;
    }

    const auto lines = ReadIndexFile(layout_.FolderIndexFile(folder));
    if (!lines) return TaskResult::kFailed;
    for (const std::u16string& line : *lines) {
        if (task.IsStopRequested()) return TaskResult::kCancelled;
        if (line.empty()) continue;
        const IndexEntry entry = ParseIndexLine(line);
        if (entry.kind == IndexEntry::Kind::kFolder) {
            const std::u16string path = ChildFolderPath(folder, entry.folderName);
            if (!IsSafeLibraryName(entry.folderName) || !IsSafeFolderPath(path)) {
                listener.OnEntrySkipped(line);
                continue;
            }
            listener.OnLibraryFolder(entry.folderName, path);
        } else {
            if (!IsSafeLibraryName(entry.sound.name)) {
                listener.OnEntrySkipped(line);
                continue;
            }
            LibrarySound sound{std::u16string(folder), entry.sound, false};
            sound.downloaded = IsDownloaded(folder, sound.fields.name);
            listener.OnLibrarySound(sound);
        }
    }
    return TaskResult::kOk;
}

bool SoundLibrary::IsDownloaded(std::u16string_view folder, std::u16string_view name) const {
    return IsSafeSound(folder, name) && FileExists(layout_.ScrambledSoundFile(folder, name));
}

PreviewFile SoundLibrary::FetchPreview(TaskControl& task, std::u16string_view folder,
                                       std::u16string_view name) const {
    PreviewFile preview;
    if (!IsSafeSound(folder, name)) return preview;
    preview.mp3 = layout_.PreviewMp3File(folder, name);
    if (FileExists(preview.mp3)) {
        preview.result = TaskResult::kOk;
        return preview;
    }
    const fs::path scrambled = layout_.ScrambledPreviewFile(folder, name);
    task.SetStatusText(std::u16string(kDownloadingStatus), 0);
    task.SetStatusText(Utf16FromPath(scrambled.filename()), 1);
    preview.result = EnsureFetched(task, layout_.PreviewUrl(folder, name), scrambled);
    if (preview.result == TaskResult::kOk && !UnscrambleFile(scrambled, preview.mp3, scrambleByte_)) {
        preview.result = TaskResult::kFailed;
    }
    std::error_code error;
    fs::remove(scrambled, error);
    return preview;
}

SoundDownload SoundLibrary::DownloadSound(TaskControl& task, std::u16string_view folder,
                                          std::u16string_view name) const {
    SoundDownload download;
    if (!IsSafeSound(folder, name)) return download;
    const fs::path scrambled = layout_.ScrambledSoundFile(folder, name);
    if (FileExists(scrambled)) {
        download.reDownloaded = true;
    } else {
        task.SetStatusText(std::u16string(kDownloadingStatus), 0);
        task.SetStatusText(std::u16string(name), 1);
        download.result = EnsureFetched(task, layout_.SoundUrl(folder, name), scrambled);
        if (download.result != TaskResult::kOk) return download;
    }
    download.wav = layout_.SoundWavFile(folder, name);
    download.result =
        UnscrambleFile(scrambled, download.wav, scrambleByte_) ? TaskResult::kOk : TaskResult::kFailed;
    if (download.result != TaskResult::kOk) download.wav.clear();
    return download;
}

bool PlayPreview(LSoundPlayer& player, const fs::path& mp3) {
    if (player.IsPlaying()) player.Stop();
    const SourceRef source = MakeSource<LMp3Source>(Utf16FromPath(mp3));
    if (source->Status() != kSourceUsable) return false;
    return player.Start(source);
}

}  // namespace tactivo
