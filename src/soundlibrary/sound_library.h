#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_client.h"
#include "net/task_result.h"
#include "soundlibrary/fetch_file.h"
#include "soundlibrary/index_file.h"
#include "soundlibrary/library_layout.h"

namespace tactivo {

class TaskControl;
class LSoundPlayer;

// One sound row of a folder, as its index gives it.
struct LibrarySound {
    std::u16string folder;  // the folder path the row came from ("" for the root)
    SoundFields fields;
    bool downloaded = false;  // its .vq is in the cache
};

// What a folder walk finds, in index order. Called on the thread that runs the walk, before
// the walk returns; a window that runs the walk on a worker thread hands them on itself.
class LibraryFolderListener {
public:
    virtual ~LibraryFolderListener() = default;
    // A folder line with a safe name: `name` is one name, `path` the folder path below the root.
    virtual void OnLibraryFolder(const std::u16string& name, const std::u16string& path) = 0;
    virtual void OnLibrarySound(const LibrarySound& sound) = 0;
    // No root index in the cache and none could be fetched: the caller shows
    // kConnectionFailureText. The walk then returns kFailed.
    virtual void OnConnectionFailure() {}
    // An index could not be had for a reason the caller shows as `text` instead (a library
    // folder that does not exist, a reply that is no index, a full disk). Then kFailed.
    virtual void OnFetchFailure(const std::u16string& text) { (void)text; }
    // A line refused for an unsafe name or a folder too deep; the walk goes on without it.
    virtual void OnEntrySkipped(const std::u16string& line) { (void)line; }
};

// A listener that keeps what a walk found, for a caller that runs the walk on a worker thread
// and shows the result on its own thread once the walk has returned.
struct LibraryFolderContents : LibraryFolderListener {
    struct Folder {
        std::u16string name;  // as the tree shows it
        std::u16string path;  // below the root, for the next walk
    };

    void OnLibraryFolder(const std::u16string& name, const std::u16string& path) override {
        folders.push_back({name, path});
    }
    void OnLibrarySound(const LibrarySound& sound) override { sounds.push_back(sound); }
    void OnConnectionFailure() override { connectionFailed = true; }
    void OnFetchFailure(const std::u16string& text) override { failure = text; }
    void OnEntrySkipped(const std::u16string& line) override { skipped.push_back(line); }

    std::vector<Folder> folders;
    std::vector<LibrarySound> sounds;
    std::vector<std::u16string> skipped;
    bool connectionFailed = false;
    std::u16string failure;  // what OnFetchFailure gave, if anything
};

struct PreviewFile {
    TaskResult result = TaskResult::kFailed;
    std::filesystem::path mp3;
};

struct SoundDownload {
    TaskResult result = TaskResult::kFailed;
    bool reDownloaded = false;  // the .vq was cached already and nothing was fetched
    bool diskFull = false;      // failed because the cache's disk is full
    // The unscrambled sound under a name of this download's own beside the .vq: the caller's
    // to copy and delete.
    std::filesystem::path wav;
};

// How far one fetch may go: an index and a sound (or preview) each have their own.
struct LibraryLimits {
    static constexpr std::uint64_t kMiB = 1024 * 1024;
    FetchLimits index{16 * kMiB, 60000};
    FetchLimits sound{8 * kMiB, 120000};
};

// Whether a folder walk fetches an index that is cached already.
enum class LoadMode : std::uint8_t {
    kUseCache,    // the cached index as it is
    kFetchAgain,  // the folder's own index again (the root's, for the root); sounds stay
};

// A library: its server (the base URL), its cache and its scramble byte, and the steps the
// library window and tactivo-cli take on it.
//
// Every step blocks the calling thread; the ones that fetch poll the task (cancellation and
// progress, reported through the task's SetProgress and SetStatusText) and belong on a worker
// thread, which is the task control. The object is not changed by any step, so a window may
// keep it on its own thread while one step at a time runs on a worker. A step with nothing to
// fetch may run on the caller's thread with a plain TaskControl.
class SoundLibrary {
public:
    SoundLibrary(LibraryLayout layout, std::uint8_t scrambleByte);

    // From the settings: the base URL (or `baseUrl` when not empty), the scramble byte, and
    // this URL's own folder below the cache root.
    static SoundLibrary FromSettings(std::u16string_view baseUrl = u"");

    const LibraryLayout& Layout() const { return layout_; }
    const LibraryLimits& Limits() const { return limits_; }
    void SetLimits(const LibraryLimits& limits) { limits_ = limits; }
    std::uint8_t ScrambleByte() const { return scrambleByte_; }

    // The folder walk. Fetches the root index unless it is cached (none: OnConnectionFailure,
    // kFailed), then, for a folder other than "", that folder's index unless cached (a failure
    // is its result); then reads the index and reports each entry. A stop request before a
    // line gives kCancelled; an unsafe folder path is refused with kFailed. A cached index is
    // fetched again only with kFetchAgain; a fetched one is kept only when it is within the
    // index limits and has index lines (or none at all). Entries whose names could not be
    // fetched are skipped like unsafe ones.
    TaskResult LoadLibraryFolder(TaskControl& task, std::u16string_view folder,
                                 LibraryFolderListener& listener,
                                 LoadMode mode = LoadMode::kUseCache) const;

    // The one rule for entries that list: a safe name whose addresses the client can fetch.
    bool CanFetchFolder(std::u16string_view folder) const;
    bool CanFetchSound(std::u16string_view folder, std::u16string_view name) const;

    // Whether the sound's .vq is cached.
    bool IsDownloaded(std::u16string_view folder, std::u16string_view name) const;

    // The preview step: the cached MP3 of a sound's preview, fetched and unscrambled first when
    // it is missing.
    PreviewFile FetchPreview(TaskControl& task, std::u16string_view folder,
                             std::u16string_view name) const;

    // The download step: fetches the sound's .vq unless it is cached (then reDownloaded), and
    // unscrambles it. Only a .vq within the sound limits whose WAVE is a usable sound is kept
    // in the cache; a cached one that is not is removed.
    SoundDownload DownloadSound(TaskControl& task, std::u16string_view folder,
                                std::u16string_view name) const;

private:
    TaskResult FetchChecked(TaskControl& task, const std::u16string& url,
                            const std::filesystem::path& file, const FetchLimits& limits,
                            const std::function<bool(const std::filesystem::path&)>& accept,
                            FetchFailure& failure) const;
    TaskResult FetchIndex(TaskControl& task, const std::u16string& url,
                          const std::filesystem::path& file, bool again,
                          FetchFailure& failure) const;
    void ReportFailure(FetchFailure failure, bool root, LibraryFolderListener& listener) const;

    LibraryLayout layout_;
    std::uint8_t scrambleByte_;
    LibraryLimits limits_;
};

// Plays a preview MP3 on the player, replacing what it played; false when it cannot be opened.
// UI thread, like every call of the player.
bool PlayPreview(LSoundPlayer& player, const std::filesystem::path& mp3);

}  // namespace tactivo
