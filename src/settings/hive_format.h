#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tactivo {

// The in-memory form of one hive file and its REGEDIT4-style text:
//
//   REGEDIT4
//
//   [Software\Orvalle Software\Tactivo\Settings]
//   "Tempo"="92"
//
// Key and value names compare ignoring the case of A-Z, as the registry does, and keep the
// spelling they were first written with. All text is UTF-8.
struct HiveValue {
    std::string name;  // empty: the key's default value, written "@"
    std::string data;  // the text, or for a value that is not text, its data as written
    bool isText = true;
};

struct HiveKey {
    std::string path;               // backslash-separated, from the root
    std::vector<HiveValue> values;  // changed only through Hive, which keeps the index

private:
    friend class Hive;
    // Folded value name -> position in values, so that a key of many values reads in linear time.
    std::unordered_map<std::string, std::size_t> valueIndex;
};

// Keys and values are indexed by folded name: parsing a file and each lookup stay linear in its
// size, however many keys it holds.
class Hive {
public:
    // A key exists when it or any key below it has a section.
    bool KeyExists(std::string_view keyPath) const;
    const HiveValue* FindValue(std::string_view keyPath, std::string_view valueName) const;

    // Each returns true when it changed the hive.
    bool SetText(std::string_view keyPath, std::string_view valueName, std::string_view text);
    bool DeleteValue(std::string_view keyPath, std::string_view valueName);
    bool DeleteKey(std::string_view keyPath);  // with every key below it

    const std::vector<HiveKey>& Keys() const { return keys_; }
    HiveKey& AddKey(std::string_view keyPath);  // the existing section, else a new one at the end
    // Replaces the value of that name where it stands, else adds it at the end.
    static void PutValue(HiveKey& key, HiveValue value);

private:
    HiveKey* FindKey(std::string_view keyPath);
    const HiveKey* FindKey(std::string_view keyPath) const;
    void RebuildKeyIndex();

    std::vector<HiveKey> keys_;  // file order
    std::unordered_map<std::string, std::size_t> keyIndex_;  // folded path -> position in keys_
};

struct ParsedHive {
    Hive hive;           // everything that could be read
    bool intact = true;  // false when some line could not be read, or the header is missing
};

ParsedHive ParseHive(std::string_view text);
std::string SerializeHive(const Hive& hive);

// A key path that can be written: no control characters, no empty part.
bool IsValidKeyPath(std::string_view keyPath);

}  // namespace tactivo
