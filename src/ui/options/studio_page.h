#pragma once

#include <QPointer>

#include "ui/options/options_page.h"

class QCheckBox;
class QLineEdit;

namespace tactivo {

// The options page "Studio": the JACK client's name and where its ports go, and whether sounds
// at another rate than the output's are resampled to it, and whether the click follows the JACK
// transport. OK stores "JackClientName", "JackConnect", "ResampleSounds" and "JackTransport".
class StudioPage : public OptionsPage {
public:
    static constexpr int kClientNameLabel = 301;
    static constexpr int kClientName = 302;
    static constexpr int kConnectLabel = 303;
    static constexpr int kConnect = 304;
    static constexpr int kConnectNote = 305;
    static constexpr int kResample = 306;
    static constexpr int kResampleNote = 307;
    static constexpr int kFollowTransport = 310;
    static constexpr int kWidthDlu = 240;
    static constexpr int kHeightDlu = 124;

    StudioPage() : OptionsPage(QSize(kWidthDlu, kHeightDlu)) {}

    QLineEdit* ClientName() const;
    QLineEdit* Connections() const;
    QCheckBox* Resample() const;
    QCheckBox* FollowTransport() const;

    // LDialog
    void OnInitDialog() override;
    bool OnOK() override;
    void OnHelp() override;

private:
    QPointer<QLineEdit> clientName_;
    QPointer<QLineEdit> connect_;
    QPointer<QCheckBox> resample_;
    QPointer<QCheckBox> followTransport_;
};

}  // namespace tactivo
