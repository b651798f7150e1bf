// Feeds arbitrary bytes to the library's index reader as a folder index would arrive from a
// server, and checks that every entry the safe-name rules let through names a file inside the
// cache folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "soundlibrary/index_file.h"
#include "soundlibrary/library_layout.h"
#include "soundlibrary/library_names.h"

namespace {

namespace fs = std::filesystem;
using namespace tactivo;

const fs::path kCache = "/cache/library";

// Lexically inside the cache folder, after "." and ".." are resolved.
void CheckInside(const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    const auto [cacheEnd, pathAt] =
        std::mismatch(kCache.begin(), kCache.end(), normal.begin(), normal.end());
    if (cacheEnd != kCache.end() || pathAt == normal.end()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LibraryLayout layout(u"http://127.0.0.1/lib", kCache);
    const std::u16string parent = u"music/classic";
    const auto lines =
        SplitIndexLines(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::u16string& line : lines) {
        if (line.size() > kIndexTextMaxChars) std::abort();
        const IndexEntry entry = ParseIndexLine(line);
        if (entry.kind == IndexEntry::Kind::kFolder) {
            const std::u16string path = ChildFolderPath(u"music", entry.folderName);
            if (IsSafeLibraryName(entry.folderName) && IsSafeFolderPath(path)) {
                CheckInside(layout.FolderIndexFile(path));
            }
        } else if (IsSafeLibraryName(entry.sound.name)) {
            CheckInside(layout.ScrambledSoundFile(parent, entry.sound.name));
            CheckInside(layout.SoundWavFile(parent, entry.sound.name));
            CheckInside(layout.PreviewMp3File(parent, entry.sound.name));
        }
    }
    return 0;
}
