// Feeds arbitrary bytes to the record file parser, directly and as a record file on disk that a
// record then edits and writes back. What was read must read the same after writing.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/record_encoding.h"
#include "settings/record_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string name = (fs::temp_directory_path() / "tactivo-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        return fs::path(name);
    }();
    return folder;
}

std::string Serialize(const std::vector<tactivo::RecordPair>& pairs) {
    std::string content;
    for (const auto& pair : pairs) {
        if (!content.empty()) content += '&';
        content += tactivo::SerializeRecordPair(pair.first, pair.second);
    }
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto pairs = tactivo::ParseRecordContent(content);
    const std::string written = Serialize(pairs);
    if (tactivo::ParseRecordContent(written) != pairs) __builtin_trap();

    // The same bytes as a record on disk: load, edit one key, write, load again.
    const fs::path file = Folder() / "Fuzz.dat";
    {
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr) std::abort();
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    tactivo::RecordFile record;
    if (!record.Open(Folder(), u"Fuzz")) __builtin_trap();
    record.SetText(u"Edited", u"yes");
    if (!record.Flush()) __builtin_trap();
    tactivo::RecordFile reread;
    if (!reread.Open(Folder(), u"Fuzz")) __builtin_trap();
    if (reread.GetText(u"Edited") != u"yes") __builtin_trap();
    for (const auto& [key, value] : pairs) {
        if (key == u"Edited") continue;
        // GetText answers for the first entry of a key; the file may hold it more than once.
        if (record.GetText(key) != reread.GetText(key)) __builtin_trap();
    }
    return 0;
}
