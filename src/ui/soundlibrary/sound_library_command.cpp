/*
 * Opens the sound library with a preview player of its own, then offers to save the sound that was
 * picked. The library hands back the path of a cached wav file, or an empty path when there is
 * nothing to keep. The chosen copy is written first and the cached file removed after it.
 */
#include "ui/soundlibrary/sound_library_command.h"

#include <QFileDialog>
#include <QMessageBox>
#include <system_error>

#include "audio/sound_out_config.h"
#include "audio/sound_player.h"
#include "base/text_encoding.h"
#include "settings/data_folder.h"
#include "ui/qt_event_host.h"
#include "ui/soundlibrary/sound_library_dialog.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

QString PathText(const fs::path& path) { return QString::fromStdU16String(Utf16FromPath(path)); }

void ShowSaveError(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, Tr("SoundLibraryCommand", "Error"), text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

QString ChooseSavePath(QWidget* owner, const QString& suggested) {
    QFileDialog dialog(owner, Tr("SoundLibraryCommand", "Select file path"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Tr("SoundLibraryCommand", "All Files (*)"));
    const QFileInfo file(suggested);
    // Added when the typed name has no suffix: with rain.wav suggested, typing storm gives
    // storm.wav.
    dialog.setDefaultSuffix(file.suffix());
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// False only when the copy failed; cancelling the choice counts as kept. The chooser and the error
// report are passed in, and reportError may be empty.
bool KeepDownloadedSound(QWidget* owner, const fs::path& wav, const SavePathChooser& choose,
                         const std::function<void(QWidget*, const QString&)>& reportError) {
    const fs::path suggested = SharedDocumentsFolder() / wav.filename();
    const QString chosen = choose(owner, PathText(suggested));
    bool kept = true;
    std::error_code error;
    if (!chosen.isEmpty()) {
        const fs::path target = PathFromUtf16(chosen.toStdU16String());
        // Choosing the cached file itself would delete it below: there is nothing to copy.
        if (!fs::equivalent(target, wav, error)) {
            // A target that does not exist yet is an ordinary choice, so an error from the
            // comparison is not treated as a failure.
            error.clear();
            fs::copy_file(wav, target, fs::copy_options::overwrite_existing, error);
            if (error) {
                kept = false;
                if (reportError) {
                    reportError(owner, Tr("SoundLibraryCommand", "The sound could not be saved as %1: %2")
                                           .arg(chosen, QString::fromStdString(error.message())));
                }
            }
        } else {
            return true;
        }
    }
    // Reached on a cancelled choice too, so the cached file goes then as well. A failed removal is
    // not reported and does not change the result.
    fs::remove(wav, error);
    return kept;
}

void RunSoundLibraryCommand(QWidget* owner) {
    // Previews go where the user's chosen device is; the engine's own player stays untouched.
    QtEventHost queue;
    fs::path wav;
    {
        // The inner scope ends the player before the save dialog opens and before the file is
        // copied or removed. The queue is declared outside it because the player is built on it
        // and must not outlive it.
        LSoundPlayer player(queue);
        player.Configure(ReadSoundOutConfig());
        wav = RunSoundLibrary(owner, player);
    }
    if (!wav.empty()) KeepDownloadedSound(owner, wav, ChooseSavePath, ShowSaveError);
}

}  // namespace tactivo
