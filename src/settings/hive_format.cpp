/*
 * Holds a registry-like tree of keys and values in memory and converts it from and to REGEDIT4
 * text. Keys form a flat list of full paths in file order, and each key keeps its values in order.
 * Beside each list an index maps the lower-cased name to a position, so lookups ignore ASCII case
 * while the first spelling is kept. Positions shift when something is removed, so each removal
 * must rebuild the index it touches. ParseHive goes on past lines it cannot read and clears
 * intact, which tells the caller that writing the hive back would lose them.
 */
#include "settings/hive_format.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace tactivo {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";

bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

// keyPath itself, or a key below it.
bool IsAtOrBelow(std::string_view path, std::string_view keyPath) {
    if (path.size() < keyPath.size() || !SameName(path.substr(0, keyPath.size()), keyPath)) {
        return false;
    }
    // The backslash check keeps siblings apart: "A\B\C" is below "A\B", but "A\BC" is not.
    return path.size() == keyPath.size() || path[keyPath.size()] == '\\';
}

// Line breaks are escaped because the parser splits the text at them before it looks at quotes.
// ReadQuoted undoes each escape made here.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

// Reads a quoted string starting at line[pos] == '"'; pos ends past the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::string& out) {
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the string is unterminated.
        if (++pos == line.size()) return false;
        switch (line[pos]) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            // This covers the escaped quote and backslash; any other escaped character stands for
            // itself.
            default:
                out += line[pos];
        }
    }
    return false;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// A value line: "name"=data or @=data. Data that is not a quoted string (dword:, hex:) is
// kept as written, continuation lines included, so that rewriting the hive never loses it.
bool ParseValueLine(std::string_view line, HiveValue& value) {
    std::size_t pos = 0;
    // The line must not be empty here; ParseHive skips blank lines first. "@" is the key's unnamed
    // value, stored under an empty name.
    if (line[0] == '@') {
        value.name.clear();
        pos = 1;
    } else if (!ReadQuoted(line, pos, value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (pos < line.size() && line[pos] == '"') {
        value.isText = true;
        // Anything after the closing quote makes the line invalid.
        return ReadQuoted(line, pos, value.data) && pos == line.size();
    }
    value.isText = false;
    // A continuation mark or blank with nothing after it (the file's end) is dropped: written
    // back, it would join or lose the next line.
    std::string_view data = line.substr(pos);
    while (!data.empty() && (data.back() == '\\' || data.back() == ' ' || data.back() == '\t' ||
                             data.back() == '\r')) {
        data.remove_suffix(1);
    }
    value.data = std::string(data);
    return !value.data.empty();
}

// The form of a name used in both indexes. Lookups and insertions must both go through it, or they
// would miss each other.
std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = AsciiLower(c);
    return folded;
}

}  // namespace

// Finds a key stored under exactly this path. For "A" it gives null when the hive lists "A\B"
// alone, although KeyExists says yes. The pointer leads into the key list, so do not keep it while
// keys are added or removed.
HiveKey* Hive::FindKey(std::string_view keyPath) {
    const auto it = keyIndex_.find(Folded(keyPath));
    return it == keyIndex_.end() ? nullptr : &keys_[it->second];
}

const HiveKey* Hive::FindKey(std::string_view keyPath) const {
    return const_cast<Hive*>(this)->FindKey(keyPath);
}

void Hive::RebuildKeyIndex() {
    keyIndex_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i) keyIndex_.emplace(Folded(keys_[i].path), i);
}

HiveKey& Hive::AddKey(std::string_view keyPath) {
    // The size before adding is the position the new key will get. If the path is already known,
    // emplace changes nothing and gives the existing position.
    const auto [it, added] = keyIndex_.emplace(Folded(keyPath), keys_.size());
    if (added) {
        keys_.emplace_back();
        keys_.back().path = std::string(keyPath);
    }
    return keys_[it->second];
}

void Hive::PutValue(HiveKey& key, HiveValue value) {
    const auto [it, added] = key.valueIndex.emplace(Folded(value.name), key.values.size());
    if (added) {
        key.values.push_back(std::move(value));
    } else {
        // The first spelling of the name stays.
        HiveValue& kept = key.values[it->second];
        kept.data = std::move(value.data);
        kept.isText = value.isText;
    }
}

// A parent need not have an entry of its own, so the list is searched for keys below the path
// instead of asking the index.
bool Hive::KeyExists(std::string_view keyPath) const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [&](const HiveKey& k) { return IsAtOrBelow(k.path, keyPath); });
}

const HiveValue* Hive::FindValue(std::string_view keyPath, std::string_view valueName) const {
    const HiveKey* key = FindKey(keyPath);
    if (key == nullptr) return nullptr;
    const auto it = key->valueIndex.find(Folded(valueName));
    return it == key->valueIndex.end() ? nullptr : &key->values[it->second];
}

// Returns whether anything changed, so that a caller can tell if the hive needs writing. The same
// characters stored as non-text data count as a change.
bool Hive::SetText(std::string_view keyPath, std::string_view valueName, std::string_view text) {
    HiveKey& key = AddKey(keyPath);
    const auto it = key.valueIndex.find(Folded(valueName));
    if (it != key.valueIndex.end()) {
        const HiveValue& v = key.values[it->second];
        if (v.isText && v.data == text) return false;
    }
    PutValue(key, HiveValue{std::string(valueName), std::string(text), true});
    return true;
}

bool Hive::DeleteValue(std::string_view keyPath, std::string_view valueName) {
    HiveKey* key = FindKey(keyPath);
    if (key == nullptr) return false;
    const auto it = key->valueIndex.find(Folded(valueName));
    if (it == key->valueIndex.end()) return false;
    key->values.erase(key->values.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Values behind the erased one move up by one: with a, b and c, deleting b takes c from
    // position 2 to 1. The old positions would lead to the wrong value or past the end.
    key->valueIndex.clear();
    for (std::size_t i = 0; i < key->values.size(); ++i) {
        key->valueIndex.emplace(Folded(key->values[i].name), i);
    }
    return true;
}

bool Hive::DeleteKey(std::string_view keyPath) {
    // Keys below the path go too, so no orphans are left that would still make KeyExists true.
    if (std::erase_if(keys_, [&](const HiveKey& k) { return IsAtOrBelow(k.path, keyPath); }) == 0) {
        return false;
    }
    RebuildKeyIndex();
    return true;
}

ParsedHive ParseHive(std::string_view text) {
    ParsedHive parsed;
    // Drops a UTF-8 byte order mark, which would otherwise keep the first line from matching the
    // header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty()) return parsed;  // a hive that was never written

    bool headerSeen = false;
    HiveKey* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(TrimRight(text.substr(start, end - start)));
        start = end + 1;
        // Non-text data may go on over lines ending in a backslash.
        while (!line.empty() && line.back() == '\\' && start < text.size()) {
            end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            line.pop_back();
            line += TrimLeft(TrimRight(text.substr(start, end - start)));
            start = end + 1;
        }
        const std::string_view view = TrimLeft(line);
        if (view.empty() || view.front() == ';') continue;
        if (!headerSeen) {
            headerSeen = true;
            if (view == kHeader) continue;
            // Without the header the line is still read as a key or value, to recover what it
            // holds.
            parsed.intact = false;
        }
        if (view.front() == '[') {
            const std::string_view path = view.substr(1, view.size() - 1);
            // For a lone "[" the path is empty and its size minus 1 would wrap around, but the
            // test for "]" fails first. "[]" gives an empty path, which is refused.
            if (view.back() != ']' || !IsValidKeyPath(path.substr(0, path.size() - 1))) {
                parsed.intact = false;
                // Values after an unreadable key line are dropped; otherwise they would land in
                // the key before it.
                current = nullptr;
                continue;
            }
            // Set again at each key line, so no reference from before the list grew is used.
            current = &parsed.hive.AddKey(path.substr(0, path.size() - 1));
            continue;
        }
        HiveValue value;
        if (current == nullptr || !(view.front() == '"' || view.front() == '@') ||
            !ParseValueLine(view, value)) {
            parsed.intact = false;
            continue;
        }
        // A later line for the same name wins, as importing such a file would leave it.
        Hive::PutValue(*current, std::move(value));
    }
    // Text of blank lines and comments alone is damaged, unlike an empty text.
    if (!headerSeen) parsed.intact = false;
    return parsed;
}

// Keys and values come out in their stored order, so an unchanged hive gives the same text each
// time.
std::string SerializeHive(const Hive& hive) {
    std::string out(kHeader);
    out += '\n';
    for (const HiveKey& key : hive.Keys()) {
        out += "\n[";
        out += key.path;
        out += "]\n";
        for (const HiveValue& v : key.values) {
            if (v.name.empty()) {
                out += '@';
            } else {
                AppendQuoted(out, v.name);
            }
            out += '=';
            if (v.isText) {
                AppendQuoted(out, v.data);
            } else {
                // Written without quotes, as its type prefix is part of the data; quoted, it would
                // be read back as text.
                out += v.data;
            }
            out += '\n';
        }
    }
    return out;
}

// Accepts paths that survive being written as one "[path]" line: "A\B" passes, while "\A", "A\"
// and "A\\B" have an empty part and are refused.
bool IsValidKeyPath(std::string_view keyPath) {
    if (keyPath.empty()) return false;
    if (std::any_of(keyPath.begin(), keyPath.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return false;
    }
    if (keyPath.front() == '\\' || keyPath.back() == '\\') return false;
    return keyPath.find("\\\\") == std::string_view::npos;
}

}  // namespace tactivo
