#include "ui/options/general_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <algorithm>

#include "audio/output_device.h"
#include "settings/setting.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

QComboBox* GeneralPage::DeviceList() const { return deviceList_; }

void GeneralPage::OnInitDialog() {
    QDialog* window = Window();
    auto* label = new QLabel(QStringLiteral("Sound Output Device:"), window);
    SetControlId(*label, kDeviceLabel);
    Place(label, 7, 8, 72, 8);

    deviceList_ = new QComboBox(window);
    deviceList_->setEditable(false);
    SetControlId(*deviceList_, kDeviceList);
    label->setBuddy(deviceList_);
    Place(deviceList_, 80, 6, 153, 12);
    // A drop-down list keeps the height its font and style need.
    const int listHeight = std::max(deviceList_->height(), deviceList_->sizeHint().height());
    deviceList_->setGeometry(deviceList_->x(), label->geometry().center().y() - listHeight / 2,
                             deviceList_->width(), listHeight);

    auto* note = new QLabel(
        QStringLiteral("Stop and play Tactivo after changing the sound output device."), window);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetControlId(*note, kNote);
    Place(note, 7, 23, 226, 16);

    // Entry n is device number n: the default device, then the devices in their order.
    const SoundOutConfig stored = ReadSoundOutConfig();
    for (const std::u16string& entry : SoundOutDeviceList()) deviceList_->addItem(QtText(entry));
    if (stored.deviceNumber >= 0 && stored.deviceNumber < deviceList_->count()) {
        deviceList_->setCurrentIndex(stored.deviceNumber);
    }
}

bool GeneralPage::OnOK() {
    const SoundOutConfig chosen = SoundOutConfigForText(CoreText(deviceList_->currentText()));
    WriteSetting(kSoundOutDeviceSetting, chosen.displayName);
    return true;
}

void GeneralPage::OnHelp() { OpenHelpTopic(u"general"); }

}  // namespace tactivo
