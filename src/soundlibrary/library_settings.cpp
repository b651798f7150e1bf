/*
 * Reads the library's address, scramble byte and cache root from the settings and replaces
 * unusable values with defaults. SoundLibrary::FromSettings combines the three. Only
 * LibraryCacheRoot also writes a setting.
 */
#include "soundlibrary/library_settings.h"

#include <system_error>
#include <vector>

#include "settings/default_sounds.h"
#include "settings/settings_store.h"
#include "base/text_encoding.h"
#include "settings/xdg_folders.h"
#include "soundlibrary/index_file.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledLibraryFolder = "library";
constexpr std::u16string_view kFileScheme = u"file://";

}  // namespace

std::u16string DefaultLibraryBaseUrl() {
    const std::vector<fs::path> candidates = ProgramShareFolders(kInstalledLibraryFolder);
    // The last candidate is the answer when none holds an index, so the list must not be empty.
    fs::path chosen = candidates.back();
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        // With the error argument, a candidate that cannot be examined counts as absent instead of
        // throwing.
        if (fs::is_regular_file(candidate / PathFromUtf16(kIndexFileName), error)) {
            chosen = candidate;
            break;
        }
    }
    return std::u16string(kFileScheme) + Utf16FromPath(chosen);
}

std::u16string LibraryBaseUrl() {
    std::u16string url = ReadSetting(kLibraryBaseUrlSetting);
    while (!url.empty() && url.back() == u'/') url.pop_back();
    return url.empty() ? DefaultLibraryBaseUrl() : url;
}

std::uint8_t LibraryScrambleByte() {
    const std::int32_t value = ReadSetting(kLibraryScrambleByteSetting);
    // The range is checked before narrowing, as 256 would otherwise turn into 0 unnoticed.
    return (value >= 0 && value <= 255) ? static_cast<std::uint8_t>(value) : kDefaultScrambleByte;
}

fs::path DefaultLibraryCacheRoot() {
    return XdgDataHome() / "Orvalle Software" / "Stock" / "Audio";
}

fs::path LibraryCacheRoot() {
    std::u16string stored;
    if (ReadUserKeyText(kCacheLocationKey, kCacheLocationValue, u"", stored)) {
        const fs::path folder = PathFromUtf16(stored);
        // A relative path would depend on the working directory, so it is replaced below like a
        // missing value.
        if (folder.is_absolute()) return folder;
    }
    const fs::path folder = DefaultLibraryCacheRoot();
    WriteUserKeyText(kCacheLocationKey, kCacheLocationValue, Utf16FromPath(folder));
    return folder;
}

}  // namespace tactivo
