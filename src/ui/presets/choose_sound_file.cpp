/*
 * Lets the user pick a wave file and returns its absolute path only if it is an existing file, its
 * path fits a record and CheckSound finds it usable. A cancelled dialog or a missing file ends
 * silently, a path that is too long brings a warning, and an unusable sound brings an offer to
 * open it in the sound editor. In these cases the caller gets nothing and should keep the sound it
 * has.
 */
#include "ui/presets/choose_sound_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "engine/usable_sound.h"
#include "presets/sound_scheme_rules.h"
#include "base/text_limits.h"
#include "ui/framework/qt_text.h"
#include "ui/maker/companion_programs.h"
#include "ui/framework/core_texts.h"

namespace tactivo {
namespace {

// A function and not a constant, so that the text is translated when the dialog opens and not
// during static initialization, before a translator can be installed.
QString SoundFileFilter() { return Tr("ChooseSoundFile", "Sound File (*.wav)"); }
const QString kSoundFileSuffix = QStringLiteral("wav");
constexpr std::u16string_view kSoundEditorProduct = u"Sonaro";
// Longer paths could not be kept whole in a record.
constexpr qsizetype kMaxPathChars = static_cast<qsizetype>(kMaxTextChars);

std::optional<QString> PickWaveFile(QWidget* parent, const QString& title) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(SoundFileFilter());
    // A name typed without an ending gets this one: "click" becomes "click.wav".
    dialog.setDefaultSuffix(kSoundFileSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

// The editor's entry in the companion table.
int SoundEditorCommand() {
    for (const CompanionProgram& program : CompanionPrograms()) {
        if (program.product == kSoundEditorProduct) return program.command;
    }
    // No entry for the editor in the table.
    return 0;
}

void OfferToEdit(QWidget* parent, const QString& path, const SoundCheck& check) {
    QMessageBox box(QMessageBox::Information, TrText("ChooseSoundFile", kInvalidSoundCaption),
                    Tr("ChooseSoundFile", "%1 Do you want to use Sonaro to edit this file?")
                        .arg(CoreShown(UnusableSoundMessage(check))),
                    QMessageBox::NoButton, parent);
    QPushButton* edit = box.addButton(TrText("ChooseSoundFile", kEditSoundButton), QMessageBox::AcceptRole);
    box.addButton(Tr("ChooseSoundFile", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(edit);
    // With buttons of its own the box returns no meaningful standard code, so the choice is read
    // from clickedButton().
    box.exec();
    // The path goes to the editor as one argument; no shell sees it.
    if (box.clickedButton() == edit) StartCompanionProgram(SoundEditorCommand(), {path}, parent);
}

}  // namespace

std::optional<QString> ChooseSoundFile(QWidget* parent, const QString& title) {
    const std::optional<QString> picked = PickWaveFile(parent, title);
    if (!picked) return std::nullopt;
    const QFileInfo file(*picked);
    if (!file.isFile()) return std::nullopt;
    // Made absolute so that the path does not depend on the working directory when it is used
    // later.
    const QString path = file.absoluteFilePath();
    // Counted in UTF-16 units; a path of exactly kMaxPathChars still passes.
    if (path.size() > kMaxPathChars) {
        QMessageBox::warning(parent, TrText("ChooseSoundFile", kInvalidSoundCaption),
                             Tr("ChooseSoundFile", "The full path of this file is longer than %1 characters. "
                                            "Please move the file to a shorter path.")
                                 .arg(kMaxPathChars));
        return std::nullopt;
    }
    const SoundCheck check = CheckSound(CoreText(path));
    if (check.usable) return path;
    // Even if the editor is started, the result is empty: the file has not been checked again, so
    // the user picks it anew once it is edited.
    OfferToEdit(parent, path, check);
    return std::nullopt;
}

}  // namespace tactivo
