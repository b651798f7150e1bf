/*
 * Builds the page for the accent, beat and click sounds and carries out its buttons. One table,
 * kRows, ties each sound slot to its button, level control, texts and position, and drives the
 * layout, the commands and the storing of levels. Choosing a sound or going back to the defaults
 * writes to the current sounds immediately. Levels stay in their controls and a loaded scheme
 * stays as a name in pendingSchemeName_ until OnOK writes them. Whether "Use Default Sound" is
 * enabled follows whether a sound other than the default is stored, as far as this page's own
 * immediate changes go.
 */
#include "ui/options/sound_page.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "engine/engine_settings.h"
#include "engine/levelled_sound.h"
#include "presets/current_sounds.h"
#include "settings/setting.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/hyperlink_label.h"
#include "ui/framework/qt_text.h"
#include "ui/maker/companion_programs.h"
#include "ui/options/db_edit.h"
#include "ui/presets/choose_sound_file.h"
#include "ui/presets/record_dialog_controls.h"
#include "ui/presets/sound_scheme_dialog.h"
#include "ui/presets/sound_scheme_list_window.h"

namespace tactivo {
namespace {

// The current sounds live in a record file; a full disk or an unwritable folder refuses it.
// Say so at once, so the user does not take the old sound for the new one.
void ReportSoundsNotStored(QWidget* parent) {
    // errno is turned into text first, before the calls that build and show the message box can
    // overwrite it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    QMessageBox::warning(parent, Tr("SoundPage", "Tactivo Options"),
                         Tr("SoundPage", "The sound choice could not be saved: %1.").arg(reason));
}

// One row a sound: its button and its level control.
struct SoundRow {
    SoundSlot slot;
    int buttonId;
    int levelId;
    // Both texts are kept untranslated here and go through TrText when used: the button text in
    // the context "SoundPage", the chooser title in "ChooseSoundFile".
    const char* buttonText;
    const char* chooserTitle;
    int top;  // dialog units
};

// The tops are 17 units apart, so 14-unit buttons leave a gap of 3. A further row would also need
// room in levels_ and above the scheme buttons at 59.
constexpr SoundRow kRows[] = {
    {SoundSlot::kAccent, SoundPage::kSetAccent, SoundPage::kAccentLevel, QT_TRANSLATE_NOOP("SoundPage", "Set Accent Sound..."),
     kSelectAccentSoundTitle, 7},
    {SoundSlot::kBeat, SoundPage::kSetBeat, SoundPage::kBeatLevel, QT_TRANSLATE_NOOP("SoundPage", "Set Beat Sound..."),
     kSelectBeatSoundTitle, 24},
    {SoundSlot::kClick, SoundPage::kSetClick, SoundPage::kClickLevel, QT_TRANSLATE_NOOP("SoundPage", "Set Click Sound..."),
     kSelectClickSoundTitle, 41},
};

// The slot's numeric value is the index into levels_, so it must lie between 0 and 2.
std::size_t SlotIndex(SoundSlot slot) { return static_cast<std::size_t>(slot); }

// The margins, the sound buttons' width and the level controls' place, in dialog units.
constexpr int kLeft = 7;
// Full-width controls end at 7 + 226 = 233, the same right edge as the level controls at 121 +
// 112. That leaves 7 units of the 240-unit page as the right margin.
constexpr int kFullWidth = 226;
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 14;
constexpr int kLevelLeft = 121;
constexpr int kLevelWidth = 112;
constexpr int kLevelHeight = 10;

// An empty path stands for the default sound of that slot.
bool AllDefault(const SoundFileSet& files) {
    return files.accent.empty() && files.beat.empty() && files.click.empty();
}

}  // namespace

LDBEdit* SoundPage::Level(SoundSlot slot) const { return levels_[SlotIndex(slot)]; }

HyperlinkLabel* SoundPage::SonaroLink() const { return sonaroLink_; }

// Null when the id belongs to no control or to one that is not a push button. The page's own calls
// use the result unchecked, so they must come after OnInitDialog.
QPushButton* SoundPage::Button(int id) const { return qobject_cast<QPushButton*>(Control(id)); }

void SoundPage::OnInitDialog() {
    QDialog* window = Window();
    const DialogUnits units = Units();
    for (const SoundRow& row : kRows) {
        AddButton(*this, row.buttonId, TrText("SoundPage", row.buttonText),
                  QRect(kLeft, row.top, kButtonWidth, kButtonHeight));
        auto* level = new LDBEdit(window);
        BindCommand(*this, level, row.levelId);
        // Centres the lower control on its button: (14 - 10) / 2 = 2, so the row at 24 has its
        // level control at 26.
        level->setGeometry(units.Rect(kLevelLeft, row.top + (kButtonHeight - kLevelHeight) / 2,
                                      kLevelWidth, kLevelHeight));
        // The range must be set before the level: SetLevel limits the value to the range in force
        // at that moment. It leaves the text box alone, which is why ShowLevel follows.
        level->SetRange(kMaxSoundLevelDb, kMinSoundLevelDb);
        level->SetLevel(StoredSoundLevel(row.slot));
        level->ShowLevel();
        levels_[SlotIndex(row.slot)] = level;
    }
    AddButton(*this, kLoadScheme, Tr("SoundPage", "Load..."), QRect(kLeft, 59, 110, kButtonHeight));
    AddButton(*this, kSaveScheme, Tr("SoundPage", "Save..."), QRect(123, 59, 110, kButtonHeight));
    QPushButton* useDefault = AddButton(*this, kUseDefault, Tr("SoundPage", "Use Default Sound"),
                                        QRect(kLeft, 76, kFullWidth, kButtonHeight));

    QLabel* note = AddLabel(*this, kSonaroNote,
                            Tr("SoundPage", "You can use Sonaro to edit your sound files. For more "
                                           "information click the following link."),
                            QRect(kLeft, 94, kFullWidth, 16));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const CompanionProgram* sonaro = FindCompanionProgram(::tactivo::kLaunchSonaro);
    // Without an entry for the program the label is still made, with an empty address.
    sonaroLink_ = new HyperlinkLabel(Tr("SoundPage", "Sonaro Home Page"),
                                     QUrl(sonaro ? CompanionPageAddress(*sonaro) : QString()), window);
    SetControlId(*sonaroLink_, kSonaroLink);
    sonaroLink_->setGeometry(units.Rect(kLeft, 112, kFullWidth, 9));
    // Only the words are the link, not the rest of the line.
    sonaroLink_->resize(sonaroLink_->sizeHint().width(), sonaroLink_->height());

    AddButton(*this, kSonaroButton, Tr("SoundPage", "Launch Sonaro..."),
              QRect(kLeft, 123, kFullWidth, kButtonHeight));

    // With all three sounds at their default there is nothing to reset; ChooseSound enables the
    // button again.
    if (AllDefault(ReadCurrentSounds())) useDefault->setEnabled(false);
}

// Writes the levels first and the scheme last, so whatever ApplySoundScheme stores is not
// overwritten by the level controls. A scheme that cannot be written is reported, but the result
// is still true and does not hold the sheet open.
bool SoundPage::OnOK() {
    for (const SoundRow& row : kRows) {
        WriteSetting(SoundSettingsOf(row.slot).level, levels_[SlotIndex(row.slot)]->GetLevel());
    }
    if (!pendingSchemeName_.isEmpty()) {
        // A scheme deleted since it was picked changes nothing.
        if (ApplySoundScheme(CoreText(pendingSchemeName_)) == SchemeApplied::kNotWritten) {
            ReportSoundsNotStored(Window());
        }
    }
    return true;
}

void SoundPage::OnHelp() { OpenHelpTopic(u"sound"); }

// The sound buttons are looked up in kRows first; the remaining ids are handled by the switch.
void SoundPage::OnCommand(int id, int) {
    for (const SoundRow& row : kRows) {
        if (id == row.buttonId) {
            ChooseSound(row.slot, TrText("ChooseSoundFile", row.chooserTitle));
            return;
        }
    }
    switch (id) {
        case kLoadScheme: LoadScheme(); break;
        case kSaveScheme: {
            SoundSchemeDialog dialog(u"");
            dialog.Run(Window());
            break;
        }
        case kUseDefault:
            // On failure the button stays enabled, so the user can try again.
            if (!UseDefaultSounds()) {
                ReportSoundsNotStored(Window());
                break;
            }
            Button(kUseDefault)->setEnabled(false);
            break;
        case kSonaroButton: StartCompanionProgram(::tactivo::kLaunchSonaro, {}, Window()); break;
        default: break;  // the level controls' changes are read at OK
    }
}

// Stores the picked file for the slot at once. Cancelling the chooser changes nothing, and a
// failed write is reported and leaves the default button as it was.
void SoundPage::ChooseSound(SoundSlot slot, const QString& title) {
    const std::optional<QString> path = ChooseSoundFile(Window(), title);
    if (!path) return;
    if (!SetCurrentSound(slot, CoreText(*path))) {
        ReportSoundsNotStored(Window());
        return;
    }
    Button(kUseDefault)->setEnabled(true);
}

// Only remembers the picked name; the current sounds stay untouched until OnOK applies the scheme.
void SoundPage::LoadScheme() {
    SoundSchemeListWindow list;
    list.Run(Window());
    // Closing the list without a pick clears an earlier one.
    pendingSchemeName_ = QtText(list.ChosenRecordName());
}

}  // namespace tactivo
