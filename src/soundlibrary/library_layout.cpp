/*
 * Maps a folder path and a sound name to the matching cache path and server URL by joining text;
 * it touches neither disk nor network. FolderDirectory is the base of the paths inside folders and
 * Url the base of the addresses, so both sides keep the same tree. Nothing is checked here:
 * callers pass names through the rules first. CacheFolderNameForUrl stands apart and gives each
 * library's tree its folder name.
 */
#include "soundlibrary/library_layout.h"

#include <cstdint>
#include <cstdio>

#include "base/text_encoding.h"
#include "soundlibrary/index_file.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kPreviewPrefix = u"preview_";
// Characters of the URL kept in a cache folder name.
constexpr std::size_t kCacheNameMaxChars = 64;

std::u16string WithoutTrailingSlashes(std::u16string url) {
    while (!url.empty() && url.back() == u'/') url.pop_back();
    return url;
}

std::u16string FileName(std::u16string_view prefix, std::u16string_view name,
                        std::u16string_view extension) {
    std::u16string file(prefix);
    file += name;
    file += extension;
    return file;
}

// FNV-1a: a short, stable fingerprint, not a security measure.
std::uint32_t Fingerprint(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) {
        // Without the cast, a char above 0x7F would be sign-extended where char is signed and
        // would change the upper 24 bits too, giving another folder name on such platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool KeptInCacheName(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '-' || c == '_';
}

}  // namespace

LibraryLayout::LibraryLayout(std::u16string baseUrl, fs::path cacheFolder)
    : baseUrl_(WithoutTrailingSlashes(std::move(baseUrl))), cacheFolder_(std::move(cacheFolder)) {}

fs::path LibraryLayout::RootIndexFile() const { return cacheFolder_ / PathFromUtf16(kIndexFileName); }

fs::path LibraryLayout::FolderDirectory(std::u16string_view folder) const {
    // Joining an absolute path with "/" would replace the cache folder altogether;
    // IsSafeFolderPath prevents this, since a leading "/" makes the first name empty.
    return folder.empty() ? cacheFolder_ : cacheFolder_ / PathFromUtf16(folder);
}

fs::path LibraryLayout::FolderIndexFile(std::u16string_view folder) const {
    return FolderDirectory(folder) / PathFromUtf16(kIndexFileName);
}

fs::path LibraryLayout::ScrambledPreviewFile(std::u16string_view folder,
                                             std::u16string_view name) const {
    return FolderDirectory(folder) / PathFromUtf16(FileName(kPreviewPrefix, name, u".vq"));
}

fs::path LibraryLayout::PreviewMp3File(std::u16string_view folder, std::u16string_view name) const {
    return FolderDirectory(folder) / PathFromUtf16(FileName(kPreviewPrefix, name, u".mp3"));
}

fs::path LibraryLayout::ScrambledSoundFile(std::u16string_view folder,
                                           std::u16string_view name) const {
    return FolderDirectory(folder) / PathFromUtf16(FileName(u"", name, u".vq"));
}

fs::path LibraryLayout::SoundWavFile(std::u16string_view folder, std::u16string_view name) const {
    return FolderDirectory(folder) / PathFromUtf16(FileName(u"", name, u".wav"));
}

std::u16string LibraryLayout::Url(std::u16string_view folder, std::u16string_view file) const {
    std::u16string url = baseUrl_;
    url += u'/';
    if (!folder.empty()) {
        url += folder;
        url += u'/';
    }
    url += file;
    return url;
}

std::u16string LibraryLayout::RootIndexUrl() const { return Url(u"", kIndexFileName); }

std::u16string LibraryLayout::FolderIndexUrl(std::u16string_view folder) const {
    return Url(folder, kIndexFileName);
}

std::u16string LibraryLayout::PreviewUrl(std::u16string_view folder, std::u16string_view name) const {
    return Url(folder, FileName(kPreviewPrefix, name, u".vq"));
}

std::u16string LibraryLayout::SoundUrl(std::u16string_view folder, std::u16string_view name) const {
    return Url(folder, FileName(u"", name, u".vq"));
}

// Changing how this name is made would leave existing caches unused, as their folders would no
// longer be found.
std::string CacheFolderNameForUrl(std::u16string_view baseUrl) {
    const std::string url = Utf8FromUtf16(baseUrl);
    std::string_view rest = url;
    if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 3);
    }
    std::string name;
    for (char c : rest) {
        if (name.size() >= kCacheNameMaxChars) break;
        const char kept = KeptInCacheName(c) ? c : '_';
        // A run of replaced bytes becomes one "_", so "a//b" gives "a_b". The loop sees UTF-8
        // bytes, so a letter such as "é" is two bytes but still one "_".
        if (kept == '_' && !name.empty() && name.back() == '_') continue;
        name += kept;
    }
    while (!name.empty() && (name.front() == '_' || name.front() == '.')) name.erase(0, 1);
    while (!name.empty() && (name.back() == '_' || name.back() == '.')) name.pop_back();
    char hash[16];
    // The hash covers the whole URL, including the scheme and whatever lies past the 64 kept
    // characters, so URLs that differ only there still get different input. Eight hex digits and
    // the final NUL fit in the 16 bytes.
    std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(Fingerprint(url)));
    return (name.empty() ? std::string("library") : name) + "-" + hash;
}

}  // namespace tactivo
