/*
 * Builds the form for one sound scheme, fills it from the stored record when an old name was
 * given, and stores the fields on Save. One table drives the three sound rows, both for laying
 * them out and for matching a Browse press to its field. Save checks the name, then the sounds,
 * then writes; the first refusal is shown as a balloon at its field and ends the attempt. The
 * paths read at opening are remembered, and they decide which fields need a sound check.
 */
#include "ui/presets/sound_scheme_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "engine/usable_sound.h"
#include "presets/record_names.h"
#include "presets/sound_scheme_record.h"
#include "presets/sound_scheme_rules.h"
#include "settings/record_file.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/choose_sound_file.h"
#include "ui/presets/record_dialog_controls.h"
#include "ui/framework/core_texts.h"

namespace tactivo {
namespace {

constexpr std::u16string_view kHelpTopic = u"soundscheme";
constexpr int kButtonsTopDlu = 128;

// Each sound's row: label, field and Browse button, from the top of the label down.
struct SoundRow {
    int labelId;
    int editId;
    int browseId;
    const char* label;
    const char* browseTitle;
    int topDlu;
};

// The order accent, beat, click is shared with the local field arrays and shownFiles_, which are
// matched by index, so a reordered row would end up in the wrong member. The texts are only marked
// for translation here and are looked up when shown, since a constexpr table cannot hold
// translated text.
constexpr SoundRow kSoundRows[] = {
    {SoundSchemeDialog::kAccentLabel, SoundSchemeDialog::kAccentEdit,
     SoundSchemeDialog::kAccentBrowse, QT_TRANSLATE_NOOP("SoundSchemeDialog", "Accent Sound:"), kSelectAccentSoundTitle, 27},
    {SoundSchemeDialog::kBeatLabel, SoundSchemeDialog::kBeatEdit, SoundSchemeDialog::kBeatBrowse,
     QT_TRANSLATE_NOOP("SoundSchemeDialog", "Beat Sound:"), kSelectBeatSoundTitle, 56},
    {SoundSchemeDialog::kClickLabel, SoundSchemeDialog::kClickEdit,
     SoundSchemeDialog::kClickBrowse, QT_TRANSLATE_NOOP("SoundSchemeDialog", "Click Sound:"), kSelectClickSoundTitle, 85},
};

}  // namespace

SoundSchemeDialog::SoundSchemeDialog(std::u16string_view oldName) : oldName_(oldName) {}

SoundSchemeDialog::~SoundSchemeDialog() { DestroyWindow(); }

bool SoundSchemeDialog::Run(QWidget* parent) { return DoModal(parent) == kIdOk; }

void SoundSchemeDialog::OnInitDialog() {
    QDialog* window = Window();
    window->setWindowTitle(Tr("SoundSchemeDialog", "Save/Change sound scheme"));
    AddLabel(*this, kNameLabel, Tr("SoundSchemeDialog", "Scheme Name:"), QRect(7, 9, 55, 8));
    name_ = AddEdit(*this, kNameEdit, QRect(64, 7, 169, 12));
    QLineEdit* fields[3] = {};
    for (std::size_t i = 0; i < std::size(kSoundRows); ++i) {
        const SoundRow& row = kSoundRows[i];
        AddLabel(*this, row.labelId, TrText("SoundSchemeDialog", row.label), QRect(7, row.topDlu, 120, 8));
        // The field starts 11 units below the label's top and the button 10, so that their middles
        // line up: in the beat row at 56 the field spans 67 to 79 and the button 66 to 80, both
        // centred on 73.
        fields[i] = AddEdit(*this, row.editId, QRect(7, row.topDlu + 11, 170, 12));
        AddButton(*this, row.browseId, Tr("SoundSchemeDialog", "Browse..."),
                  QRect(183, row.topDlu + 10, 50, 14));
    }
    accent_ = fields[0];
    beat_ = fields[1];
    click_ = fields[2];
    AddSeparator(*this, kSeparator, QRect(7, 121, 226, 1));
    AddDialogButtons(*this, kWidthDlu, kButtonsTopDlu);
    FixDialogSize(*this, kWidthDlu, kHeightDlu);

    // Only the caption changes: the button keeps the id kIdOk, which Run compares with.
    if (auto* save = qobject_cast<QPushButton*>(Control(kIdOk))) save->setText(Tr("SoundSchemeDialog", "Save"));
    name_->setFocus();
    if (oldName_.empty()) return;

    name_->setText(QtText(oldName_));
    RecordFile scheme;
    // When no record has that name any more, the sound fields and shownFiles_ stay empty and only
    // the name is filled in.
    if (FindRecordByName(SoundSchemeFolder(), oldName_, scheme)) {
        const SoundFileSet files = ReadSchemeFiles(scheme);
        accent_->setText(QtText(files.accent));
        beat_->setText(QtText(files.beat));
        click_->setText(QtText(files.click));
        shownFiles_[0] = files.accent;
        shownFiles_[1] = files.beat;
        shownFiles_[2] = files.click;
    }
    scheme.Close();
}

void SoundSchemeDialog::OnCommand(int id, int) {
    for (const SoundRow& row : kSoundRows) {
        if (row.browseId != id) continue;
        if (const auto path = ChooseSoundFile(Window(), TrText("ChooseSoundFile", row.browseTitle))) {
            if (auto* field = qobject_cast<QLineEdit*>(Control(row.editId))) field->setText(*path);
        }
    }
}

bool SoundSchemeDialog::TypedSoundsUsable() {
    QLineEdit* fields[3] = {accent_, beat_, click_};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::u16string path = CoreText(fields[i]->text());
        // An empty field is accepted, and so is the path shown at the start. For a new scheme
        // shownFiles_ is empty, so a path from Browse is checked here again like a typed one.
        if (path.empty() || path == shownFiles_[i]) continue;
        const SoundCheck check = CheckSound(path);
        if (check.usable) continue;
        ShowBalloonTip(fields[i], CoreShown(UnusableSoundMessage(check)));
        return false;
    }
    return true;
}

bool SoundSchemeDialog::OnOK() {
    const SoundFileSet files{CoreText(accent_->text()), CoreText(beat_->text()),
                             CoreText(click_->text())};
    // The fields in their order: the name first, then the sounds.
    if (const std::optional<EntryRefusal> refused = CheckSchemeName(oldName_, CoreText(name_->text()))) {
        ShowBalloonTip(name_, CoreShown(refused->message));
        return false;
    }
    if (!TypedSoundsUsable()) return false;
    // Saving can still refuse after the name check above has passed. That refusal goes to the name
    // field too, and recordName_ is set only once the save was accepted.
    const SaveResult saved = SaveSoundScheme(oldName_, CoreText(name_->text()), files);
    if (saved.refusal) {
        ShowBalloonTip(name_, CoreShown(saved.refusal->message));
        return false;
    }
    recordName_ = saved.recordName;
    return true;
}

void SoundSchemeDialog::OnHelp() { OpenHelpTopic(kHelpTopic); }

}  // namespace tactivo
