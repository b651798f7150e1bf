/*
 * Reads, writes and deletes single values in the per-user or machine-wide hive. The public
 * functions choose the root and pass on to shared helpers, which build a UTF-8 key path and do the
 * hive work. Integers and flags are turned into text and take the same route as strings. Reads
 * look at what ReadHive returns, while changes run in a callback given to UpdateHive, so a result
 * depends on both the callback and the update.
 */
#include "settings/settings_store.h"

#include <optional>
#include <string>

#include "base/text_encoding.h"
#include "settings/registry_hive.h"
#include "settings/setting.h"
#include "settings/setting_text.h"

namespace tactivo {

namespace {

// Both prefixes end in a backslash because ProductKeys appends the product name directly.
constexpr std::string_view kMakerKey = "Software\\Orvalle Software\\";
constexpr std::string_view kFormerMakerKey = "Software\\Orvalle Legacy\\";

// An empty subkey gives the product key itself, with no trailing backslash; u"SuiteUsage\\Links"
// gives kProductKey followed by "\SuiteUsage\Links".
std::string ProductSubkey(std::u16string_view subkey) {
    std::string path(kProductKey);
    if (!subkey.empty()) path += "\\" + Utf8FromUtf16(subkey);
    return path;
}

// The stored text when it fits the 260-character read buffer with its terminator.
std::optional<std::u16string> QueryText(const Hive& hive, std::string_view keyPath,
                                        std::u16string_view valueName) {
    const HiveValue* value = hive.FindValue(keyPath, Utf8FromUtf16(valueName));
    // A value of another type reads as missing, although ValueExists still reports it.
    if (value == nullptr || !value->isText) return std::nullopt;
    std::u16string text = Utf16FromUtf8(value->data);
    // The length is counted in UTF-16 units after conversion, not in stored bytes: "é" takes two
    // bytes in UTF-8 but counts as one here.
    if (text.size() > kMaxTextChars) return std::nullopt;
    return text;
}

bool ReadKeyText(HiveRoot root, std::string_view keyPath, std::u16string_view valueName,
                 std::u16string_view defaultText, std::u16string& out) {
    // QueryText hands back a string of its own, so out can take it over by move without touching
    // the hive's data.
    if (auto text = QueryText(ReadHive(root), keyPath, valueName)) {
        out = std::move(*text);
        return true;
    }
    out = defaultText;
    return false;
}

bool ReadText(HiveRoot root, std::u16string_view subkey, std::u16string_view valueName,
              std::u16string_view defaultText, std::u16string& out) {
    return ReadKeyText(root, ProductSubkey(subkey), valueName, defaultText, out);
}

bool WriteKeyText(HiveRoot root, const std::string& keyPath, std::u16string_view valueName,
                  std::u16string_view text) {
    // An invalid path is turned away before UpdateHive is called, so the hive is not touched for
    // it.
    if (!IsValidKeyPath(keyPath)) return false;
    // Text values end at their first zero, as stored text always has.
    const std::string data = Utf8FromUtf16(text.substr(0, text.find(u'\0')));
    const std::string name = Utf8FromUtf16(valueName);
    return UpdateHive(root, [&](Hive& hive) { return hive.SetText(keyPath, name, data); });
}

bool WriteText(HiveRoot root, std::u16string_view subkey, std::u16string_view valueName,
               std::u16string_view text) {
    return WriteKeyText(root, ProductSubkey(subkey), valueName, text);
}

bool DeleteValueOrTwin(HiveRoot root, std::u16string_view subkey, std::u16string_view valueName) {
    const std::string keyPath = ProductSubkey(subkey);
    const std::string name = Utf8FromUtf16(valueName);
    bool deleted = false;
    const bool written = UpdateHive(root, [&](Hive& hive) {
        // The second deletion runs only when the first found nothing. If both names exist, one
        // call removes the plain value and a further call the one with the underscore. Both tries
        // share one update, so they work on the same state of the hive.
        deleted = hive.DeleteValue(keyPath, name) || hive.DeleteValue(keyPath, "_" + name);
        return deleted;
    });
    // Both are needed: deleted tells that the callback found a value, written that UpdateHive
    // succeeded.
    return written && deleted;
}

// Neither type nor length is looked at, so this can be true for a value that ReadText answers with
// its default.
bool ValueExists(HiveRoot root, std::u16string_view subkey, std::u16string_view valueName) {
    return ReadHive(root).FindValue(ProductSubkey(subkey), Utf8FromUtf16(valueName)) != nullptr;
}

// The keys of another product, in the order they are searched.
std::vector<std::pair<HiveRoot, std::string>> ProductKeys(std::u16string_view product,
                                                          bool currentMakerOnly) {
    std::vector<std::pair<HiveRoot, std::string>> keys;
    const std::string name = Utf8FromUtf16(product);
    // The machine hive goes in ahead of the per-user one for each maker, so a machine-wide value
    // wins over a user's, and either wins over the former maker's.
    for (std::string_view maker : {kMakerKey, kFormerMakerKey}) {
        const std::string path = std::string(maker) + name + "\\" + Utf8FromUtf16(kSettingsSubkey);
        keys.emplace_back(HiveRoot::kLocalMachine, path);
        keys.emplace_back(HiveRoot::kCurrentUser, path);
        // Leaving after the first round gives two keys; without the flag there are four.
        if (currentMakerOnly) break;
    }
    return keys;
}

}  // namespace

bool ReadSettingText(std::u16string_view subkey, std::u16string_view valueName,
                     std::u16string_view defaultText, std::u16string& out) {
    return ReadText(HiveRoot::kCurrentUser, subkey, valueName, defaultText, out);
}

bool WriteSettingText(std::u16string_view subkey, std::u16string_view valueName,
                      std::u16string_view text) {
    return WriteText(HiveRoot::kCurrentUser, subkey, valueName, text);
}

std::int32_t ReadSettingInt(std::u16string_view subkey, std::u16string_view valueName,
                            std::int32_t defaultValue) {
    std::u16string text;
    // Missing and stored-empty both end in defaultValue, but a non-empty text without a number,
    // such as "abc", gives 0 and not the default.
    if (!ReadSettingText(subkey, valueName, u"", text) || text.empty()) return defaultValue;
    return LeadingDecimalNumber(text);
}

bool WriteSettingInt(std::u16string_view subkey, std::u16string_view valueName,
                     std::int32_t value) {
    // Every int32 survives the round trip, the smallest included, since LeadingDecimalNumber
    // accepts all that DecimalText writes.
    return WriteSettingText(subkey, valueName, DecimalText(value));
}

bool ReadSettingBool(std::u16string_view subkey, std::u16string_view valueName, bool defaultValue) {
    std::u16string text;
    // The empty test has to come before BoolFromText, which would turn a stored empty text into
    // true even when defaultValue is false.
    if (!ReadSettingText(subkey, valueName, u"", text) || text.empty()) return defaultValue;
    return BoolFromText(text);
}

bool WriteSettingBool(std::u16string_view subkey, std::u16string_view valueName, bool value) {
    return WriteSettingText(subkey, valueName, BoolText(value));
}

bool DeleteSettingValue(std::u16string_view subkey, std::u16string_view valueName) {
    return DeleteValueOrTwin(HiveRoot::kCurrentUser, subkey, valueName);
}

// An empty subkey names the product key itself, so the call then removes all of the product's
// per-user settings.
bool DeleteSettingKey(std::u16string_view subkey) {
    const std::string keyPath = ProductSubkey(subkey);
    bool deleted = false;
    const bool written = UpdateHive(HiveRoot::kCurrentUser, [&](Hive& hive) {
        deleted = hive.DeleteKey(keyPath);
        return deleted;
    });
    return written && deleted;
}

bool SettingValueExists(std::u16string_view subkey, std::u16string_view valueName) {
    return ValueExists(HiveRoot::kCurrentUser, subkey, valueName);
}

// The path is used as given, without the product key in front, and is already UTF-8, unlike the
// subkeys elsewhere.
bool ReadUserKeyText(std::string_view keyPath, std::u16string_view valueName,
                     std::u16string_view defaultText, std::u16string& out) {
    return ReadKeyText(HiveRoot::kCurrentUser, keyPath, valueName, defaultText, out);
}

bool WriteUserKeyText(std::string_view keyPath, std::u16string_view valueName,
                      std::u16string_view text) {
    return WriteKeyText(HiveRoot::kCurrentUser, std::string(keyPath), valueName, text);
}

bool ReadMachineText(std::u16string_view subkey, std::u16string_view valueName,
                     std::u16string_view defaultText, std::u16string& out) {
    return ReadText(HiveRoot::kLocalMachine, subkey, valueName, defaultText, out);
}

bool WriteMachineText(std::u16string_view subkey, std::u16string_view valueName,
                      std::u16string_view text) {
    return WriteText(HiveRoot::kLocalMachine, subkey, valueName, text);
}

bool DeleteMachineValue(std::u16string_view subkey, std::u16string_view valueName) {
    return DeleteValueOrTwin(HiveRoot::kLocalMachine, subkey, valueName);
}

bool MachineValueExists(std::u16string_view subkey, std::u16string_view valueName) {
    return ValueExists(HiveRoot::kLocalMachine, subkey, valueName);
}

bool ProductSettingsExist(std::u16string_view product, bool currentMakerOnly) {
    for (const auto& [root, keyPath] : ProductKeys(product, currentMakerOnly)) {
        // The key alone decides; a true result does not promise that ReadProductSetting will find
        // a particular value there.
        if (ReadHive(root).KeyExists(keyPath)) return true;
    }
    return false;
}

bool ReadProductSetting(bool currentMakerOnly, std::u16string_view product,
                        std::u16string_view valueName, std::u16string& out) {
    for (const auto& [root, keyPath] : ProductKeys(product, currentMakerOnly)) {
        // A key whose value is absent, not text or too long is passed over and the search goes on,
        // so a later key can still supply it.
        if (auto text = QueryText(ReadHive(root), keyPath, valueName)) {
            out = std::move(*text);
            return true;
        }
    }
    // There is no default to hand out here, so the caller's earlier content is cleared and cannot
    // pass for a result.
    out.clear();
    return false;
}

}  // namespace tactivo
