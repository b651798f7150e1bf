#include "soundlibrary/index_file.h"

#include <fstream>
#include <iterator>

#include "base/text_encoding.h"

namespace tactivo {

namespace {

std::u16string LineText(std::string_view bytes) {
    const std::u16string text = Utf16FromUtf8(bytes.substr(0, kIndexLineMaxBytes));
    return std::u16string(CutUtf16(text, kIndexTextMaxChars));
}

bool IsFolderLine(std::u16string_view line, std::size_t& separator) {
    separator = line.find_last_of(u"/\\");
    std::u16string_view last =
        separator == std::u16string_view::npos ? line : line.substr(separator + 1);
    const std::size_t dot = last.rfind(u'.');
    if (dot != std::u16string_view::npos) last = last.substr(0, dot);
    return last == u"index";
}

}  // namespace

std::vector<std::u16string> SplitIndexLines(std::string_view bytes) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(LineText(bytes.substr(start, i - start)));
        ++i;
        // The other half of a CR LF or LF CR pair belongs to the same line end.
        if (i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n') && bytes[i] != c) ++i;
        start = i;
    }
    if (start < bytes.size()) lines.push_back(LineText(bytes.substr(start)));
    return lines;
}

IndexEntry ParseIndexLine(std::u16string_view line) {
    IndexEntry entry;
    std::size_t separator = 0;
    if (IsFolderLine(line, separator)) {
        entry.kind = IndexEntry::Kind::kFolder;
        if (separator != std::u16string_view::npos) entry.folderName = line.substr(0, separator);
        return entry;
    }
    std::u16string* fields[] = {&entry.sound.name, &entry.sound.length, &entry.sound.sizeMb,
                                &entry.sound.composer, &entry.sound.publisher};
    for (std::u16string* field : fields) {
        const std::size_t comma = line.find(u',');
        *field = CutUtf16(line.substr(0, comma), kIndexTextMaxChars);
        if (comma == std::u16string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return entry;
}

std::optional<std::vector<std::u16string>> ReadIndexFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return SplitIndexLines(bytes);
}

}  // namespace tactivo
