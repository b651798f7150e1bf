#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tactivo {

// The subkey of the product key that holds the program's single settings.
inline constexpr std::u16string_view kSettingsSubkey = u"Settings";

// One stored setting: where it lives, its name and the value a missing one reads as. Declared
// once, next to the code that owns it; every reader and writer goes through the declaration.
template <typename T>
struct Setting {
    std::u16string_view subkey;
    std::u16string_view name;
    T defaultValue;
};

using IntSetting = Setting<std::int32_t>;
using BoolSetting = Setting<bool>;
using TextSetting = Setting<std::u16string_view>;

// Through the settings store (ReadSettingInt and its kin), with their rules for missing values.
std::int32_t ReadSetting(const IntSetting& setting);
bool WriteSetting(const IntSetting& setting, std::int32_t value);
bool ReadSetting(const BoolSetting& setting);
bool WriteSetting(const BoolSetting& setting, bool value);
std::u16string ReadSetting(const TextSetting& setting);
bool WriteSetting(const TextSetting& setting, std::u16string_view value);

}  // namespace tactivo
