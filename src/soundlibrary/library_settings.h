#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/setting.h"
#include "soundlibrary/scrambled_file.h"

namespace tactivo {

// Which library the program browses, and where its files are kept.

// The library's settings, in their own subkey of the product key.
inline constexpr std::u16string_view kLibrarySettingsKey = u"SoundLibrary";
// Empty: the library installed with the program.
inline constexpr TextSetting kLibraryBaseUrlSetting{kLibrarySettingsKey, u"BaseUrl", u""};
inline constexpr IntSetting kLibraryScrambleByteSetting{kLibrarySettingsKey, u"ScrambleByte",
                                                        kDefaultScrambleByte};

// The cache root is shared with the maker's other programs, outside the product key.
inline constexpr std::string_view kCacheLocationKey = "Software\\Microsoft\\StockData";
inline constexpr std::u16string_view kCacheLocationValue = u"CacheLocation";

// "file://" and the library installed with the program: the build tree's when this program
// runs from its build tree, else the installed one.
std::u16string DefaultLibraryBaseUrl();

// The BaseUrl setting without trailing "/"; the default when it is missing or empty.
std::u16string LibraryBaseUrl();

// The ScrambleByte setting (a decimal number 0..255); the default byte when it is missing or
// out of range.
std::uint8_t LibraryScrambleByte();

// $XDG_DATA_HOME/Orvalle Software/Stock/Audio.
std::filesystem::path DefaultLibraryCacheRoot();

// The CacheLocation value when it names an absolute folder; otherwise the default, which is
// then written to the value so that every program of the maker uses the same cache.
std::filesystem::path LibraryCacheRoot();

}  // namespace tactivo
