#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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
    bool hasFields = false;     // a sound line with more than its name: one "," at least
};

using LineSink = std::function<void(std::u16string line)>;

// Splits an index's bytes into lines as they arrive, in pieces of any size: each line cut to
// the limits above, a UTF-8 byte-order mark before the first line dropped. A final line
// without a line end counts (given by Finish); no empty line follows the last line end.
class IndexLineSplitter {
public:
    void Feed(std::string_view bytes, const LineSink& sink);
    void Finish(const LineSink& sink);

private:
    void Emit(const LineSink& sink);

    std::string line_;
    char lastEnd_ = 0;  // the line end just seen, whose other half may follow
    bool inLine_ = false;
    bool first_ = true;
};

// The lines of an index file's bytes, all at once.
std::vector<std::u16string> SplitIndexLines(std::string_view bytes);

IndexEntry ParseIndexLine(std::u16string_view line);

// Hands each line of the index file to `sink`, reading it a block at a time, so that an index
// of any size takes little memory; false when it cannot be read.
bool ForEachIndexLine(const std::filesystem::path& path, const LineSink& sink);

}  // namespace tactivo
