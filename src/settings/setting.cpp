/*
 * Connects declared settings to the settings store: each overload unpacks the declaration and
 * makes the store call for its type. The default takes part in reads only; a write passes just the
 * new value.
 */
#include "settings/setting.h"

#include "settings/settings_store.h"

namespace tactivo {

std::int32_t ReadSetting(const IntSetting& setting) {
    return ReadSettingInt(setting.subkey, setting.name, setting.defaultValue);
}

bool WriteSetting(const IntSetting& setting, std::int32_t value) {
    return WriteSettingInt(setting.subkey, setting.name, value);
}

bool ReadSetting(const BoolSetting& setting) {
    return ReadSettingBool(setting.subkey, setting.name, setting.defaultValue);
}

bool WriteSetting(const BoolSetting& setting, bool value) {
    return WriteSettingBool(setting.subkey, setting.name, value);
}

std::u16string ReadSetting(const TextSetting& setting) {
    std::u16string text;
    // The store hands the text back through the last argument, and whatever it holds after the
    // call is returned.
    ReadSettingText(setting.subkey, setting.name, setting.defaultValue, text);
    return text;
}

bool WriteSetting(const TextSetting& setting, std::u16string_view value) {
    return WriteSettingText(setting.subkey, setting.name, value);
}

}  // namespace tactivo
