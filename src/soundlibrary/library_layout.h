#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tactivo {

// Where a library's files are, on its server and in the local cache. Folder paths are "" for
// the root or up to three names joined by "/"; names are sound names. Both must already have
// passed the rules of library_names.h.
//
//   server (below the base URL)    cache (below the library's cache folder C)
//   index.csv                      C/index.csv
//   F/index.csv                    C/F/index.csv
//   F/preview_N.vq                 C/F/preview_N.vq    (deleted once unscrambled)
//                                  C/F/preview_N.mp3   (kept for later previews)
//   F/N.vq                         C/F/N.vq            (kept: marks the sound as downloaded)
//                                  C/F/N.wav           (unscrambled, handed to the caller)
class LibraryLayout {
public:
    // cacheFolder: this library's own tree below the cache root.
    LibraryLayout(std::u16string baseUrl, std::filesystem::path cacheFolder);

    const std::u16string& BaseUrl() const { return baseUrl_; }
    const std::filesystem::path& CacheFolder() const { return cacheFolder_; }

    std::filesystem::path RootIndexFile() const;
    std::filesystem::path FolderDirectory(std::u16string_view folder) const;
    std::filesystem::path FolderIndexFile(std::u16string_view folder) const;
    std::filesystem::path ScrambledPreviewFile(std::u16string_view folder,
                                               std::u16string_view name) const;
    std::filesystem::path PreviewMp3File(std::u16string_view folder,
                                         std::u16string_view name) const;
    std::filesystem::path ScrambledSoundFile(std::u16string_view folder,
                                             std::u16string_view name) const;
    std::filesystem::path SoundWavFile(std::u16string_view folder, std::u16string_view name) const;

    // Not yet percent-encoded: the fetch encodes what goes to the HTTP client.
    std::u16string RootIndexUrl() const;
    std::u16string FolderIndexUrl(std::u16string_view folder) const;
    std::u16string PreviewUrl(std::u16string_view folder, std::u16string_view name) const;
    std::u16string SoundUrl(std::u16string_view folder, std::u16string_view name) const;

private:
    std::u16string Url(std::u16string_view folder, std::u16string_view file) const;

    std::u16string baseUrl_;  // without a trailing "/"
    std::filesystem::path cacheFolder_;
};

// A name for a library's cache folder made from its base URL: letters, digits, ".", "-" and
// "_" of the URL after its scheme, then a hash of the whole URL, so that two base URLs never
// share a folder ("http://127.0.0.1:8000/lib" -> "127.0.0.1_8000_lib-5d2c01a7").
std::string CacheFolderNameForUrl(std::u16string_view baseUrl);

}  // namespace tactivo
