#include "ui/options/general_page.h"

#include <QComboBox>
#include <QLabel>

#include "audio/sound_out_config.h"
#include "audio/sound_out_devices.h"
#include "settings/setting.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/record_dialog_controls.h"

namespace tactivo {

QComboBox* GeneralPage::DeviceList() const { return deviceList_; }

void GeneralPage::OnInitDialog() {
    QLabel* label = AddLabel(*this, kDeviceLabel, Tr("GeneralPage", "Sound Output Device:"), QRect(7, 8, 86, 8));
    deviceList_ = AddList(*this, kDeviceList, QRect(95, 6, 138, 12));
    label->setBuddy(deviceList_);
    // The list may be taller than its place; it stays centred on the label's line.
    deviceList_->move(deviceList_->x(), label->geometry().center().y() - deviceList_->height() / 2);

    QLabel* note = AddLabel(*this, kNote,
                            Tr("GeneralPage", "Stop and play Tactivo after changing the sound output device."),
                            QRect(7, 23, 226, 16));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Entry n is device number n: the default device, then the devices in their order.
    const SoundOutConfig stored = ReadSoundOutConfig();
    for (const std::u16string& entry : SoundOutDeviceList()) deviceList_->addItem(QtText(entry));
    if (stored.deviceNumber >= 0 && stored.deviceNumber < deviceList_->count()) {
        deviceList_->setCurrentIndex(stored.deviceNumber);
    }
}

bool GeneralPage::OnOK() {
    // An entry may carry a tag like the setting does; a plain device name is an MME device.
    const std::u16string entry = CoreText(deviceList_->currentText());
    const SoundOutConfig chosen = ConfigOfSoundOutSetting(entry);
    WriteSetting(kSoundOutDeviceSetting, chosen.displayName);
    return true;
}

void GeneralPage::OnHelp() { OpenHelpTopic(u"general"); }

}  // namespace tactivo
