/*
 * Fills an options page with the JACK and resampling settings and writes them back on OK. Opening
 * the page builds the controls and loads each from its stored setting; from then on edits live
 * only in the controls, and nothing is stored until OnOK copies all six values back. The accessors
 * and OnOK rely on the pointers set while the page is built, so OnInitDialog has to run first.
 */
#include "ui/options/studio_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "audio/jack_midi_out.h"
#include "audio/jack_wave_out.h"
#include "engine/engine_settings.h"
#include "settings/setting.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/record_dialog_controls.h"

namespace tactivo {

// Null until OnInitDialog has made the control, and null again once Qt destroys it, because the
// member is a QPointer; the other accessors behave alike.
QLineEdit* StudioPage::ClientName() const { return clientName_; }
QLineEdit* StudioPage::Connections() const { return connect_; }
QCheckBox* StudioPage::Resample() const { return resample_; }
QCheckBox* StudioPage::FollowTransport() const { return followTransport_; }
QCheckBox* StudioPage::Master() const { return master_; }
QCheckBox* StudioPage::Midi() const { return midi_; }

void StudioPage::OnInitDialog() {
    QLabel* nameLabel = AddLabel(*this, kClientNameLabel, Tr("StudioPage", "JACK &client name:"), QRect(7, 8, 86, 8));
    clientName_ = AddEdit(*this, kClientName, QRect(95, 6, 138, 12));
    // The buddy makes the label's & shortcut move the focus to the edit, since a label cannot take
    // it itself.
    nameLabel->setBuddy(clientName_);
    clientName_->setText(QtText(ReadSetting(kJackClientNameSetting)));

    QLabel* connectLabel = AddLabel(*this, kConnectLabel, Tr("StudioPage", "Connect &ports to:"), QRect(7, 24, 86, 8));
    connect_ = AddEdit(*this, kConnect, QRect(95, 22, 138, 12));
    connectLabel->setBuddy(connect_);
    // Shown only while the edit is empty and never part of text(), so leaving it alone stores an
    // empty value, not these words.
    connect_->setPlaceholderText(Tr("StudioPage", "the physical playback ports"));
    connect_->setText(QtText(ReadSetting(kJackConnectSetting)));
    QLabel* connectNote = AddLabel(*this, kConnectNote,
                                   Tr("StudioPage", "Full port names separated by commas, or none."),
                                   QRect(95, 36, 138, 18));
    connectNote->setWordWrap(true);
    connectNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    resample_ = new QCheckBox(Tr("StudioPage", "&Resample sounds to the output's rate"), Client());
    SetControlId(*resample_, kResample);
    resample_->setGeometry(Units().Rect(7, 60, 226, 10));
    // This setting is a number, unlike the other check boxes' settings: anything but 0 shows as
    // checked, and OK writes it back as exactly 1 or 0.
    resample_->setChecked(ReadSetting(kResampleSoundsSetting) != 0);
    QLabel* resampleNote = AddLabel(
        *this, kResampleNote,
        Tr("StudioPage", "Keeps the pitch of a sound recorded at another rate than the beat sound's; "
                       "unchecked, it plays higher or lower. On a JACK server every sound is "
                       "resampled to the server's rate."),
        QRect(18, 71, 215, 34));
    resampleNote->setWordWrap(true);
    resampleNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    followTransport_ = new QCheckBox(Tr("StudioPage", "&Follow the JACK transport"), Client());
    SetControlId(*followTransport_, kFollowTransport);
    followTransport_->setGeometry(Units().Rect(7, 108, 226, 10));
    followTransport_->setChecked(ReadSetting(kJackTransportSetting));
    master_ = new QCheckBox(Tr("StudioPage", "Be the JACK &timebase master"), Client());
    SetControlId(*master_, kMaster);
    master_->setGeometry(Units().Rect(7, 120, 226, 10));
    master_->setChecked(ReadSetting(kJackMasterSetting));
    midi_ = new QCheckBox(Tr("StudioPage", "&MIDI out"), Client());
    SetControlId(*midi_, kMidi);
    midi_->setGeometry(Units().Rect(7, 132, 226, 10));
    midi_->setChecked(ReadSetting(kJackMidiSetting));
    // The last row ends at 143 + 16 = 159 dialog units, just inside kHeightDlu (160); another row
    // needs a taller page.
    QLabel* midiNote = AddLabel(
        *this, kMidiNote,
        Tr("StudioPage", "On JACK, a port midi_out plays each click as a note on channel 10 and runs "
                       "a MIDI clock with Start and Stop."),
        QRect(18, 143, 215, 16));
    midiNote->setWordWrap(true);
    midiNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool StudioPage::OnOK() {
    // Trimming removes outer blanks only: " a, b " is stored as "a, b", and a text of nothing but
    // blanks as empty.
    WriteSetting(kJackClientNameSetting, CoreText(clientName_->text().trimmed()));
    WriteSetting(kJackConnectSetting, CoreText(connect_->text().trimmed()));
    WriteSetting(kResampleSoundsSetting, resample_->isChecked() ? 1 : 0);
    WriteSetting(kJackTransportSetting, followTransport_->isChecked());
    WriteSetting(kJackMasterSetting, master_->isChecked());
    WriteSetting(kJackMidiSetting, midi_->isChecked());
    return true;
}

void StudioPage::OnHelp() { OpenHelpTopic(u"studio"); }

}  // namespace tactivo
