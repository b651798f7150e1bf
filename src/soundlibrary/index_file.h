#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_limits.h"

namespace tactivo {

// A library index file: UTF-8 text, one entry a line. A line ends at a carriage return or a
// line feed, and a CR LF or LF CR pair is one line end. Two kinds of line:
//   folder line  "drums/index.csv": its last component without the extension is "index";
//                the folder's name is the text before that last "/" or "\"
//   sound line   "Kick 1,0:00.4,0.1,Someone,Some Label": Name, Length, Size (MB), Composer,
//                Publisher; missing fields are empty, the fifth ends at a further ","

// Bytes of a line that are kept; the rest of the line is dropped.
inline constexpr std::size_t kIndexLineMaxBytes = 1039;
// UTF-16 units of a line, and of each field, that are kept.
inline constexpr std::size_t kIndexTextMaxChars = kMaxTextChars;

// The file name of every index, in the root and in each folder.
inline constexpr std::u16string_view kIndexFileName = u"index.csv";

struct SoundFields {
    std::u16string name;  // also the base of the sound's file names
    std::u16string length;
    std::u16string sizeMb;
    std::u16string composer;
    std::u16string publisher;
};

struct IndexEntry {
    enum class Kind { kFolder, kSound };
    Kind kind = Kind::kSound;
    std::u16string folderName;  // of a folder line: as written, not yet checked
    SoundFields sound;          // of a sound line
};

// The lines of an index file's bytes, each cut to the limits above. A final line without a
// line end counts; no empty line follows the last line end.
std::vector<std::u16string> SplitIndexLines(std::string_view bytes);

IndexEntry ParseIndexLine(std::u16string_view line);

// The lines of the index file; nothing when it cannot be read.
std::optional<std::vector<std::u16string>> ReadIndexFile(const std::filesystem::path& path);

}  // namespace tactivo
