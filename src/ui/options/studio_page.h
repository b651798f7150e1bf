#pragma once

#include <QPointer>

#include "ui/options/options_page.h"

class QCheckBox;
class QLineEdit;

namespace tactivo {

// The options page "Studio": the JACK client's name and where its ports go, and whether sounds
// at another rate than the output's are resampled to it, whether the click follows the JACK
// transport, whether Tactivo is its timebase master, and MIDI out. OK stores "JackClientName",
// "JackConnect", "ResampleSounds", "JackTransport", "JackMaster" and "JackMidi".
class StudioPage : public OptionsPage {
public:
    static constexpr int kClientNameLabel = 301;
    static constexpr int kClientName = 302;
    static constexpr int kConnectLabel = 303;
    static constexpr int kConnect = 304;
    static constexpr int kConnectNote = 305;
    static constexpr int kResample = 306;
    static constexpr int kResampleNote = 307;
    static constexpr int kFollowTransport = 308;
    static constexpr int kMaster = 309;
    static constexpr int kMidi = 310;
    static constexpr int kMidiNote = 311;
    static constexpr int kWidthDlu = 240;
    static constexpr int kHeightDlu = 160;

    StudioPage() : OptionsPage(QSize(kWidthDlu, kHeightDlu)) {}

    QLineEdit* ClientName() const;
    QLineEdit* Connections() const;
    QCheckBox* Resample() const;
    QCheckBox* FollowTransport() const;
    QCheckBox* Master() const;
    QCheckBox* Midi() const;

    // LDialog
    void OnInitDialog() override;
    bool OnOK() override;
    void OnHelp() override;

private:
    QPointer<QLineEdit> clientName_;
    QPointer<QLineEdit> connect_;
    QPointer<QCheckBox> resample_;
    QPointer<QCheckBox> followTransport_;
    QPointer<QCheckBox> master_;
    QPointer<QCheckBox> midi_;
};

}  // namespace tactivo
