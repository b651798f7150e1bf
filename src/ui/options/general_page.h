#pragma once

#include <QPointer>

#include "ui/options/options_page.h"

class QComboBox;

namespace tactivo {

// The options page "General": the sound output device. OK stores the chosen entry as the
// "SoundOutDevice" setting, or an empty value when that device has gone meanwhile (which
// selects the default device).
class GeneralPage : public OptionsPage {
public:
    static constexpr int kDeviceList = 103;
    static constexpr int kDeviceLabel = 104;
    static constexpr int kNote = 105;
    static constexpr int kWidthDlu = 240;
    static constexpr int kHeightDlu = 45;

    GeneralPage() : OptionsPage(QSize(kWidthDlu, kHeightDlu)) {}

    QComboBox* DeviceList() const;

    // LDialog
    void OnInitDialog() override;
    bool OnOK() override;
    void OnHelp() override;

private:
    QPointer<QComboBox> deviceList_;
};

}  // namespace tactivo
