#pragma once

#include <QPointer>
#include <QString>
#include <array>

#include "engine/rhythm_state.h"
#include "ui/options/options_page.h"

class QPushButton;

namespace tactivo {

class HyperlinkLabel;
class LDBEdit;

// The options page "Sound": the three sounds and their levels, sound schemes, and the way to
// the sound editor Sonaro. A sound chosen here, or the return to the default sounds, is
// stored at once (Cancel keeps it); the levels and a scheme picked with "Load..." are stored
// only by OK.
class SoundPage : public OptionsPage {
public:
    static constexpr int kSetAccent = 107;
    static constexpr int kAccentLevel = 109;
    static constexpr int kSetBeat = 112;
    static constexpr int kBeatLevel = 114;
    static constexpr int kSetClick = 117;
    static constexpr int kClickLevel = 119;
    static constexpr int kLoadScheme = 122;
    static constexpr int kSaveScheme = 124;
    static constexpr int kUseDefault = 126;
    static constexpr int kSonaroNote = 128;
    static constexpr int kSonaroLink = 129;
    static constexpr int kSonaroButton = 130;
    static constexpr int kWidthDlu = 240;
    static constexpr int kHeightDlu = 139;

    SoundPage() : OptionsPage(QSize(kWidthDlu, kHeightDlu)) {}

    LDBEdit* Level(SoundSlot slot) const;
    QPushButton* Button(int id) const;
    HyperlinkLabel* SonaroLink() const;
    // The record name of the scheme "Load..." picked; empty when none.
    const QString& PendingSchemeName() const { return pendingSchemeName_; }

    // LDialog
    void OnInitDialog() override;
    bool OnOK() override;
    void OnHelp() override;
    void OnCommand(int id, int code) override;

private:
    void ChooseSound(SoundSlot slot, const QString& title);
    void LoadScheme();

    std::array<QPointer<LDBEdit>, 3> levels_;  // by SoundSlot
    QPointer<HyperlinkLabel> sonaroLink_;
    QString pendingSchemeName_;
};

}  // namespace tactivo
