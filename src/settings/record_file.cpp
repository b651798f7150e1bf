/*
 * Holds a record in memory as an ordered list of entries and brings it together with its file when
 * flushed. Edits mark both the entry and the whole record; the record's mark decides whether to
 * write, the entry's mark decides who wins the merge. name_ is the name wanted and loadedName_ the
 * one the file goes by, and a difference between them makes the next write move the file. The
 * folder iterator passes a single record over a list of file names, so the contents of one must be
 * used before the next step.
 */
#include "settings/record_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "base/text_encoding.h"
#include "base/file_replacement.h"
#include "settings/record_encoding.h"
#include "settings/setting_text.h"
#include "settings/shared_file.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordExtension = ".dat";

// Two long names can share a path, since the stem is cut to a byte limit. Write therefore compares
// stems, not only names, before it moves a file.
fs::path RecordPath(const fs::path& folder, std::u16string_view name) {
    return folder / (RecordFileStem(name) + std::string(kRecordExtension));
}

}  // namespace

RecordFile::~RecordFile() {
    Close();
}

void RecordFile::Reset() {
    folder_.clear();
    name_.clear();
    loadedName_.clear();
    entries_.clear();
    changed_ = false;
}

// Appends to entries_, so callers close the record first. Entries are added only once the whole
// file has been read, so a failure leaves none behind, and the binding is left to the caller.
bool RecordFile::Load(const fs::path& folder, std::u16string_view name) {
    if (name.empty()) return false;
    UniqueFd fd = OpenSharedFile(RecordPath(folder, name), SharedOpen::kLoad);
    std::string content;
    if (!fd || !ReadToEnd(fd.Get(), content)) return false;
    for (auto& [key, value] : ParseRecordContent(content)) {
        entries_.push_back(Entry{std::move(key), std::move(value), false});
    }
    return true;
}

bool RecordFile::Open(const fs::path& folder, std::u16string_view name) {
    // Clears the old folder and name before the arguments are used, so these must not refer to
    // this record's own Folder() or Name().
    Close();
    if (!Load(folder, name)) return false;
    folder_ = folder;
    name_ = loadedName_ = CutUtf16(name, kMaxTextChars);
    return true;
}

bool RecordFile::OpenOrCreate(const fs::path& folder, std::u16string_view name) {
    Close();
    const bool loaded = Load(folder, name);
    folder_ = folder;
    name_ = CutUtf16(name, kMaxTextChars);
    // When nothing was loaded, loadedName_ stays empty: there is no file to move if the name
    // changes before the first write.
    if (loaded) loadedName_ = name_;
    return loaded;
}

void RecordFile::Create(const fs::path& folder) {
    Close();
    folder_ = folder;
}

std::u16string RecordFile::GetText(std::u16string_view key) const {
    for (const Entry& e : entries_) {
        if (e.key == key) return std::u16string(CutUtf16(e.value, kMaxTextChars));
    }
    return {};
}

std::int32_t RecordFile::GetInt(std::u16string_view key, std::int32_t defaultValue) const {
    for (const Entry& e : entries_) {
        // An entry that exists never falls back to defaultValue, whatever its text is.
        if (e.key == key) return LeadingDecimalNumber(e.value);
    }
    return defaultValue;
}

void RecordFile::SetText(std::u16string_view key, std::u16string_view value) {
    // The same cut as in ParseRecordContent, so that the key found here is the one a later load
    // will give.
    key = CutUtf16(key, kRecordKeyMaxChars);
    if (key.empty()) return;  // could never be read back
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) {
        entries_.push_back(Entry{std::u16string(key), std::u16string(value), true});
    } else if (it->value == value) {
        // Setting an equal value leaves both marks alone, so the next merge may still take a newer
        // value from the disk.
        return;
    } else {
        it->value = value;
        it->edited = true;
    }
    changed_ = true;
}

void RecordFile::SetInt(std::u16string_view key, std::int32_t value) {
    SetText(key, DecimalText(value));
}

void RecordFile::SetName(std::u16string_view name) {
    const std::u16string_view cut = CutUtf16(name, kMaxTextChars);
    if (cut == name_) return;
    name_ = cut;
    // No entry is marked as edited, so a flush after a mere rename keeps the values found on disk.
    changed_ = true;
}

bool RecordFile::Flush() {
    if (!changed_ || !IsBound()) return true;
    if (!Write()) return false;
    // The marks are cleared only after a successful write; on a retry the same edits must still
    // win over the disk.
    for (Entry& e : entries_) e.edited = false;
    changed_ = false;
    return true;
}

bool RecordFile::Close() {
    const bool flushed = Flush();
    Reset();
    return flushed;
}

bool RecordFile::Write() {
    std::error_code ignored;
    fs::create_directories(folder_, ignored);

    // A renamed record moves its file first; if that fails it is written where it was.
    std::u16string fileName = name_;
    // With "a" loaded and "b" wanted, a.dat is moved to b.dat. Equal stems need no move, and a
    // name that was cleared keeps writing to the old file.
    if (!loadedName_.empty() && loadedName_ != name_) {
        if (name_.empty()) {
            fileName = loadedName_;
        } else if (RecordFileStem(loadedName_) == RecordFileStem(name_) ||
                   MoveFileNoReplace(RecordPath(folder_, loadedName_),
                                     RecordPath(folder_, name_))) {
            // Updated at once, not after the write: if the write below fails, the next attempt
            // must look for the file where it now is.
            loadedName_ = name_;
        } else {
            fileName = loadedName_;
        }
    }

    if (fileName.empty()) return WriteNumbered();
    const fs::path path = RecordPath(folder_, fileName);
    // Goes round again only when a file appeared between the failed open and the placing; the next
    // pass then opens that file and merges with it instead of overwriting it.
    for (;;) {
        // The file is replaced while its lock is held; a copy waiting for the lock finds the
        // name moved on and opens the new file.
        UniqueFd fd = OpenSharedFile(path, SharedOpen::kReplace);
        if (fd) {
            std::string onDisk;
            if (!ReadToEnd(fd.Get(), onDisk)) return false;
            MergeFromDisk(onDisk);
            // Serialized() must run after the merge, and while fd still holds the lock, or values
            // written by another process would be lost.
            if (!ReplaceFileContent(path, Serialized())) return false;
            break;
        }
        if (errno != ENOENT) return false;
        // No file yet: a complete one goes in, unless another copy has just put one there.
        if (PlaceNewFile(path, Serialized())) break;
        if (errno != EEXIST) return false;
        // A symlink to nowhere both exists and opens no file: it would never end.
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(path, error))) {
            errno = ENOENT;
            return false;
        }
    }
    // A first write under a chosen name settles it as the file's name. After a failed move
    // loadedName_ is not empty and keeps pointing to the old file.
    if (loadedName_.empty()) loadedName_ = name_;
    return true;
}

// A new record takes the lowest free number.
bool RecordFile::WriteNumbered() {
    const std::int32_t number = PlaceNewNumberedFile(
        Serialized(), [&](std::int32_t n) { return RecordPath(folder_, DecimalText(n)); });
    if (number == 0) return false;
    // The number becomes the record's name, so later flushes take the named path through Write and
    // merge like any other record.
    name_ = loadedName_ = DecimalText(number);
    return true;
}

std::string RecordFile::Serialized() const {
    std::string content;
    for (const Entry& e : entries_) {
        // content is empty only before the first pair, since a pair holds at least its '='.
        if (!content.empty()) content += '&';
        content += SerializeRecordPair(e.key, e.value);
    }
    return content;
}

// Values another copy wrote since loading survive unless edited here.
void RecordFile::MergeFromDisk(std::string_view content) {
    // A named pair, not a structured binding: clang before 16 cannot capture one in a lambda.
    for (RecordPair& pair : ParseRecordContent(content)) {
        // With a=1 edited and b=2 untouched in memory, and a=5, b=6, c=7 on disk, the result is
        // a=1, b=6, c=7. Entries that the disk no longer has are kept.
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.key == pair.first; });
        if (it == entries_.end()) {
            entries_.push_back(Entry{std::move(pair.first), std::move(pair.second), false});
        } else if (!it->edited) {
            it->value = std::move(pair.second);
        }
    }
}

bool RecordFile::Delete(const fs::path& folder, std::u16string_view name) {
    if (name.empty()) return false;
    return DeleteSharedFile(RecordPath(folder, name));
}

RecordFolderIterator::RecordFolderIterator(const fs::path& folder) : folder_(folder) {
    std::error_code error;
    // The names are collected before any record is opened, so files moved or replaced during the
    // walk do not disturb the listing. A folder that cannot be listed gives an empty walk.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        // The size test keeps out a file called just ".dat", whose record name would be empty.
        if (fileName.size() > kRecordExtension.size() && fileName.ends_with(kRecordExtension)) {
            fileNames_.push_back(fileName);
        }
    }
}

bool RecordFolderIterator::Next() {
    record_.Flush();
    while (next_ < fileNames_.size()) {
        const std::string& fileName = fileNames_[next_++];
        const std::u16string name = DecodeRecordText(
            std::string_view(fileName).substr(0, fileName.size() - kRecordExtension.size()));
        // Open encodes the name again, so a file is found only under the spelling RecordFileStem
        // gives: "a+b.dat" decodes to "a b" and leads to "a%20b.dat".
        if (record_.Open(folder_, name)) return true;
    }
    record_.Close();
    return false;
}

}  // namespace tactivo
