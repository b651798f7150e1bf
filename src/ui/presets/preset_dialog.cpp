/*
 * Runs the form that names and edits one preset. Opening it builds the controls, fills the two
 * lists from the rhythm tables and then shows the starting values. OK gathers the fields into a
 * preset entry and passes it to SavePreset, whose answer either closes the dialog or puts a
 * balloon at the field concerned. The caller reads the outcome through the accessors after Run
 * returns.
 */
#include "ui/presets/preset_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "engine/rhythm_tables.h"
#include "presets/preset_rules.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/presets/record_dialog_controls.h"
#include "ui/framework/core_texts.h"

namespace tactivo {
namespace {

constexpr std::u16string_view kHelpTopic = u"userpreset";
constexpr int kButtonsTopDlu = 81;

// An index a hand-edited file put outside the table shows as no selection.
void SelectIfInTable(QComboBox& list, std::int32_t index) {
    // The check needs a filled list: while it is empty, each index would end as -1, no selection.
    list.setCurrentIndex(index >= 0 && index < list.count() ? index : -1);
}

// A list left without a selection keeps the preset's own number.
std::int32_t SelectedOr(const QComboBox& list, std::int32_t keep) {
    // The counterpart of SelectIfInTable: a stored index of -5 shows as no selection and is saved
    // as -5 again unless the user picks an entry.
    return list.currentIndex() >= 0 ? list.currentIndex() : keep;
}

}  // namespace

PresetDialog::PresetDialog(std::u16string_view oldName, const PresetValues& values)
    : oldName_(oldName), values_(values) {}

// The window is taken down here, while this class's members still exist; by the time the base
// destructor runs they are gone.
PresetDialog::~PresetDialog() { DestroyWindow(); }

// Cancelling or any other way of closing gives false.
bool PresetDialog::Run(QWidget* parent) { return DoModal(parent) == kIdOk; }

void PresetDialog::OnInitDialog() {
    QDialog* window = Window();
    AddLabel(*this, kNameLabel, Tr("PresetDialog", "Name:"), QRect(7, 9, 40, 8));
    name_ = AddEdit(*this, kNameEdit, QRect(50, 7, 183, 12));
    AddLabel(*this, kTempoLabel, Tr("PresetDialog", "Tempo:"), QRect(7, 26, 40, 8));
    tempo_ = AddEdit(*this, kTempoEdit, QRect(50, 24, 50, 12));
    // The validator accepts digits only, so no sign or separator can be typed, but an empty field
    // still passes and reaches TempoFromField. The field is its parent and deletes it.
    tempo_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), tempo_));
    AddLabel(*this, kMeasureLabel, Tr("PresetDialog", "Measure:"), QRect(7, 43, 40, 8));
    measure_ = AddList(*this, kMeasureList, QRect(50, 41, 70, 12));
    AddLabel(*this, kSubdivisionLabel, Tr("PresetDialog", "SubDivs:"), QRect(7, 60, 40, 8));
    subdivision_ = AddList(*this, kSubdivisionList, QRect(50, 58, 70, 12));
    AddSeparator(*this, kSeparator, QRect(7, 75, 226, 1));
    AddDialogButtons(*this, kWidthDlu, kButtonsTopDlu);
    FixDialogSize(*this, kWidthDlu, kHeightDlu);

    // Entries go in table order, so that a list position is the table index that the preset
    // stores. Filling must come before the selection below.
    for (const MeasureEntry& measure : MeasureTable) measure_->addItem(QtText(measure.name));
    for (std::u16string_view subdivision : SubdivisionTable) subdivision_->addItem(CoreShown(subdivision));

    // An empty old name is what marks a new preset, here for the title and in OnOK for SavePreset.
    if (oldName_.empty()) {
        window->setWindowTitle(Tr("PresetDialog", "New Preset"));
    } else {
        window->setWindowTitle(Tr("PresetDialog", "Change Preset"));
        name_->setText(QtText(oldName_));
    }
    tempo_->setText(QString::number(values_.tempo));
    SelectIfInTable(*measure_, values_.measureIndex);
    SelectIfInTable(*subdivision_, values_.subdivisionIndex);
    name_->setFocus();
}

bool PresetDialog::OnOK() {
    values_.tempo = TempoFromField(CoreText(tempo_->text()));
    // The practice it came with goes along unchanged.
    PresetValues entered = values_;
    entered.measureIndex = SelectedOr(*measure_, values_.measureIndex);
    entered.subdivisionIndex = SelectedOr(*subdivision_, values_.subdivisionIndex);
    const std::u16string name = CoreText(name_->text());
    // The old name goes along with the entry, so that a changed name can still be matched to the
    // preset being edited.
    const SaveResult saved = SavePreset(oldName_, PresetEntry{name, entered});
    if (saved.refusal) {
        // A refusal that is not about the tempo is shown at the name field.
        QWidget* field = saved.refusal->field == EntryField::kTempo ? tempo_.data() : name_.data();
        ShowBalloonTip(field, CoreShown(saved.refusal->message));
        return false;
    }
    // Reached only once the entry has been accepted, so the list choices and the record name are
    // never taken from a refused one.
    values_ = entered;
    recordName_ = saved.recordName;
    return true;
}

void PresetDialog::OnHelp() { OpenHelpTopic(kHelpTopic); }

}  // namespace tactivo
