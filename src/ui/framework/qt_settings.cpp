/*
 * Lets the windows use QString with a settings store that works in UTF-16 strings. Reads hand the
 * converted default down to the store and return what it leaves in the local out string; the write
 * passes the store's own result back to the caller.
 */
#include "ui/framework/qt_settings.h"

#include "settings/settings_store.h"

namespace tactivo {

QString ReadSettingString(std::u16string_view subkey, std::u16string_view valueName,
                          const QString& defaultText) {
    std::u16string out;
    ReadSettingText(subkey, valueName, defaultText.toStdU16String(), out);
    return QString::fromStdU16String(out);
}

bool WriteSettingString(std::u16string_view subkey, std::u16string_view valueName,
                        const QString& text) {
    return WriteSettingText(subkey, valueName, text.toStdU16String());
}

QString ReadMachineString(std::u16string_view subkey, std::u16string_view valueName,
                          const QString& defaultText) {
    std::u16string out;
    ReadMachineText(subkey, valueName, defaultText.toStdU16String(), out);
    return QString::fromStdU16String(out);
}

std::u16string SubkeyText(const QString& subkey) { return subkey.toStdU16String(); }

}  // namespace tactivo
