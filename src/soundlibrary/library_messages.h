#pragma once

#include <string_view>

namespace tactivo {

// The words the library's windows and tactivo-cli show, shared so that both say the same.

inline constexpr std::u16string_view kConnectionFailureTitle = u"Connection Failure";
inline constexpr std::u16string_view kConnectionFailureText =
    u"Could not connect to server. Please check your internet connection and try again.";
inline constexpr std::u16string_view kDownloadErrorTitle = u"Download Error";
inline constexpr std::u16string_view kDownloadErrorText =
    u"An error occurred while trying to download the file.";
// A file:// library whose folder is not there; the folder's path follows.
inline constexpr std::u16string_view kNoSuchFolderPrefix = u"No such folder: ";
inline constexpr std::u16string_view kCacheFullText =
    u"The library's files could not be stored: no space left on device.";

// Captions of the progress windows and the status lines the library steps report.
inline constexpr std::u16string_view kLoadingSoundsCaption = u"Loading Sounds";
inline constexpr std::u16string_view kConnectingStatus = u"Connecting to Server...";
inline constexpr std::u16string_view kDownloadingCaption = u"Downloading..";
inline constexpr std::u16string_view kDownloadingStatus = u"Downloading..";
inline constexpr std::u16string_view kDownloadingFileCaption = u"Downloading File";

// Texts of the sound list's "Downloaded" column.
inline constexpr std::u16string_view kDownloadedText = u"Downloaded";
inline constexpr std::u16string_view kReDownloadedText = u"Re-Downloaded";

}  // namespace tactivo
