#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_limits.h"

namespace tactivo {

// Record names are cut to kMaxTextChars characters, and so is a value GetText returns (stored
// values have no limit). Longest key, in characters:
inline constexpr std::size_t kRecordKeyMaxChars = 63;

// One named record of key=value pairs, kept as "<encoded name>.dat" in a record folder.
//
// States: unbound (no folder) -> Open/OpenOrCreate -> bound with a name
//                             -> Create            -> bound without a name (numbered when written)
// Flush writes a changed, bound record (merging with the file on disk, so values changed there by
// another process survive unless edited here); Close flushes and returns to unbound; re-opening
// flushes first. An unbound record is never written. One thread at a time; other processes may
// use the same files concurrently.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();  // closes, writing a changed record
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Loads the record's file; false if name is empty or the file cannot be read.
    bool Open(const std::filesystem::path& folder, std::u16string_view name);
    // Like Open, but binds and takes the name even when the file does not exist.
    // True if the file was read.
    bool OpenOrCreate(const std::filesystem::path& folder, std::u16string_view name);
    // Binds an empty, nameless record to the folder.
    void Create(const std::filesystem::path& folder);

    // The value of the first entry with that key, cut to kMaxTextChars characters; empty if none.
    std::u16string GetText(std::u16string_view key) const;
    // The leading decimal number of the value; defaultValue if there is no entry.
    std::int32_t GetInt(std::u16string_view key, std::int32_t defaultValue) const;
    void SetText(std::u16string_view key, std::u16string_view value);
    void SetInt(std::u16string_view key, std::int32_t value);

    // Writes a changed, bound record; true if nothing needed writing or it was written. A
    // record that could not be written (a full disk, say) stays changed, so the next flush
    // tries again; the file keeps its previous content.
    bool Flush();
    // Flushes, then drops the entries and the binding; the result is the flush's.
    bool Close();
    // Deletes the file of the named record in the folder; true if it was deleted.
    static bool Delete(const std::filesystem::path& folder, std::u16string_view name);

    // Renames the record: its file moves to the new name at the next flush.
    void SetName(std::u16string_view name);
    const std::u16string& Name() const { return name_; }
    // The name the file was loaded or last written under; empty for a record not on disk yet.
    const std::u16string& LoadedName() const { return loadedName_; }
    const std::filesystem::path& Folder() const { return folder_; }
    bool IsBound() const { return !folder_.empty(); }
    bool IsChanged() const { return changed_; }

    struct Entry {
        std::u16string key;    // up to kRecordKeyMaxChars
        std::u16string value;  // any length
        bool edited = false;   // set in memory since last written
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void Reset();
    bool Load(const std::filesystem::path& folder, std::u16string_view name);
    bool Write();
    bool WriteNumbered();
    void MergeFromDisk(std::string_view content);
    std::string Serialized() const;

    std::filesystem::path folder_;  // empty: unbound
    std::u16string name_;
    std::u16string loadedName_;
    std::vector<Entry> entries_;
    bool changed_ = false;
};

// Walks the "*.dat" records of a folder in directory order, loading each into Record().
// Each step flushes the previous record if it was changed; unreadable files are skipped.
// After the last one Next returns false and Record() is empty and unbound.
class RecordFolderIterator {
public:
    explicit RecordFolderIterator(const std::filesystem::path& folder);

    bool Next();
    RecordFile& Record() { return record_; }

private:
    std::filesystem::path folder_;
    std::vector<std::string> fileNames_;  // as listed, read when the walk starts
    std::size_t next_ = 0;
    RecordFile record_;
};

}  // namespace tactivo
