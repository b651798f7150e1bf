/*
 * Turns the raw bytes of an index into lines, and a line into an IndexEntry. ForEachIndexLine
 * takes blocks from disk and SplitIndexLines takes bytes already in memory; both drive one
 * IndexLineSplitter through Feed and then Finish. The splitter keeps its state between Feed calls,
 * so a line, a line-end pair or a byte-order mark may be split across two blocks. ParseIndexLine
 * works on one finished line and does not judge names, which is left to its callers.
 */
#include "soundlibrary/index_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/text_encoding.h"
#include "base/unique_fd.h"

namespace tactivo {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kReadBlockBytes = 65536;

std::u16string LineText(std::string_view bytes) {
    const std::u16string text = Utf16FromUtf8(bytes.substr(0, kIndexLineMaxBytes));
    return std::u16string(CutUtf16(text, kIndexTextMaxChars));
}

// Only the last extension is taken off and case matters: "drums/index.csv" gives separator 5 and
// "index", while "index.old.csv" leaves "index.old" and so is a sound line.
bool IsFolderLine(std::u16string_view line, std::size_t& separator) {
    separator = line.find_last_of(u"/\\");
    std::u16string_view last =
        separator == std::u16string_view::npos ? line : line.substr(separator + 1);
    const std::size_t dot = last.rfind(u'.');
    if (dot != std::u16string_view::npos) last = last.substr(0, dot);
    return last == u"index";
}

}  // namespace

void IndexLineSplitter::Feed(std::string_view bytes, const LineSink& sink) {
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            // The other half of a CR LF or LF CR pair belongs to the same line end.
            if (lastEnd_ != 0 && c != lastEnd_) {
                // Forgetting the first half uses the pair up: CR LF LF ends two lines, not one.
                lastEnd_ = 0;
                continue;
            }
            Emit(sink);
            lastEnd_ = c;
            continue;
        }
        lastEnd_ = 0;
        inLine_ = true;
        // The first line may carry a byte-order mark that is not part of it.
        const std::size_t keep = kIndexLineMaxBytes + (first_ ? kUtf8Bom.size() : 0);
        // The first line may hold 1039 + 3 bytes, and LineText cuts it back to 1039 if no mark was
        // there.
        if (line_.size() < keep) line_.push_back(c);
    }
}

void IndexLineSplitter::Finish(const LineSink& sink) {
    if (inLine_) Emit(sink);
}

void IndexLineSplitter::Emit(const LineSink& sink) {
    std::string_view bytes = line_;
    if (first_ && bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    first_ = false;
    sink(LineText(bytes));
    line_.clear();
    inLine_ = false;
}

std::vector<std::u16string> SplitIndexLines(std::string_view bytes) {
    std::vector<std::u16string> lines;
    IndexLineSplitter splitter;
    const auto keep = [&lines](std::u16string line) { lines.push_back(std::move(line)); };
    splitter.Feed(bytes, keep);
    splitter.Finish(keep);
    return lines;
}

IndexEntry ParseIndexLine(std::u16string_view line) {
    IndexEntry entry;
    std::size_t separator = 0;
    if (IsFolderLine(line, separator)) {
        entry.kind = IndexEntry::Kind::kFolder;
        // A bare "index.csv" has no separator and leaves the name empty, which IsSafeLibraryName
        // refuses.
        if (separator != std::u16string_view::npos) entry.folderName = line.substr(0, separator);
        return entry;
    }
    entry.hasFields = line.find(u',') != std::u16string_view::npos;
    std::u16string* fields[] = {&entry.sound.name, &entry.sound.length, &entry.sound.sizeMb,
                                &entry.sound.composer, &entry.sound.publisher};
    for (std::u16string* field : fields) {
        // With no comma left, the field takes the whole rest: "Kick 1,0:00.4" fills name and
        // length and leaves the other three empty.
        const std::size_t comma = line.find(u',');
        *field = CutUtf16(line.substr(0, comma), kIndexTextMaxChars);
        if (comma == std::u16string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return entry;
}

bool ForEachIndexLine(const std::filesystem::path& path, const LineSink& sink) {
    const UniqueFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) return false;
    IndexLineSplitter splitter;
    std::vector<char> block(kReadBlockBytes);
    for (;;) {
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        // Lines already handed to the sink are not taken back when a later read fails.
        if (got < 0) return false;
        if (got == 0) break;
        splitter.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)), sink);
    }
    splitter.Finish(sink);
    return true;
}

}  // namespace tactivo
