#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_limits.h"

namespace tactivo {

// Single settings kept as text values below the product key of the per-user hive (and, for the
// installer's values, of the machine-wide hive). No cache: every call reads or writes the hive.
// Subkeys may contain backslashes ("SuiteUsage\Links"). Call from one thread per process; several
// processes may call at once.

// The product key; settings live in its subkeys.
inline constexpr std::string_view kProductKey = "Software\\Orvalle Software\\Tactivo";

// A read returns at most kMaxTextChars; a longer stored text reads as missing.

// Per-user product key.

// True if the value was read into out; otherwise out receives defaultText and the result is false.
bool ReadSettingText(std::u16string_view subkey, std::u16string_view valueName,
                     std::u16string_view defaultText, std::u16string& out);
// Creates the subkey when needed; false only when the hive cannot be written.
bool WriteSettingText(std::u16string_view subkey, std::u16string_view valueName,
                      std::u16string_view text);
// Missing or empty: defaultValue; otherwise the leading decimal number (0 if there is none).
std::int32_t ReadSettingInt(std::u16string_view subkey, std::u16string_view valueName,
                            std::int32_t defaultValue);
bool WriteSettingInt(std::u16string_view subkey, std::u16string_view valueName, std::int32_t value);
// Missing or empty: defaultValue; a text starting with '0' is false, any other text true.
bool ReadSettingBool(std::u16string_view subkey, std::u16string_view valueName, bool defaultValue);
bool WriteSettingBool(std::u16string_view subkey, std::u16string_view valueName, bool value);
// Deletes the value, or when there is none of that name, the value "_" + valueName.
// True if a value was deleted.
bool DeleteSettingValue(std::u16string_view subkey, std::u16string_view valueName);
// Deletes the subkey with all its values and subkeys. True if anything was deleted.
bool DeleteSettingKey(std::u16string_view subkey);
// Whether the value exists, whatever its length (the main window's "Height" test).
bool SettingValueExists(std::u16string_view subkey, std::u16string_view valueName);

// Any key of the per-user hive, named from the hive's root ("Software\Microsoft\StockData"):
// the same behaviour as the product's settings, for values other programs share.
bool ReadUserKeyText(std::string_view keyPath, std::u16string_view valueName,
                     std::u16string_view defaultText, std::u16string& out);
bool WriteUserKeyText(std::string_view keyPath, std::u16string_view valueName,
                      std::u16string_view text);

// Machine-wide product key: the same behaviour on the machine hive.

bool ReadMachineText(std::u16string_view subkey, std::u16string_view valueName,
                     std::u16string_view defaultText, std::u16string& out);
bool WriteMachineText(std::u16string_view subkey, std::u16string_view valueName,
                      std::u16string_view text);
bool DeleteMachineValue(std::u16string_view subkey, std::u16string_view valueName);
// Whether the value exists (the "Scheduler" test).
bool MachineValueExists(std::u16string_view subkey, std::u16string_view valueName);

// Other products of the maker: "Software\Orvalle Software\<product>\Settings" in the machine hive,
// then the per-user hive; unless currentMakerOnly, then the same under the former maker's name.

bool ProductSettingsExist(std::u16string_view product, bool currentMakerOnly);
// Reads the value from the first of those keys that has it; out is empty when none has.
bool ReadProductSetting(bool currentMakerOnly, std::u16string_view product,
                        std::u16string_view valueName, std::u16string& out);

}  // namespace tactivo
