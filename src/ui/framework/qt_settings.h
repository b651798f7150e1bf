#pragma once

#include <QString>
#include <string_view>

namespace tactivo {

// The settings store with QString text, for the windows.
QString ReadSettingString(std::u16string_view subkey, std::u16string_view valueName,
                          const QString& defaultText);
bool WriteSettingString(std::u16string_view subkey, std::u16string_view valueName,
                        const QString& text);
QString ReadMachineString(std::u16string_view subkey, std::u16string_view valueName,
                          const QString& defaultText);
// Subkey names arrive as QString from callers that keep them with their windows.
std::u16string SubkeyText(const QString& subkey);

}  // namespace tactivo
