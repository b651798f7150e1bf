#pragma once

#include <QString>
#include <filesystem>
#include <functional>

class QWidget;

namespace tactivo {

// Asks where a downloaded sound should go, starting at `suggested`; empty when the user
// declines. Replaceable so that tests never block on a file dialog.
using SavePathChooser = std::function<QString(QWidget* owner, const QString& suggested)>;

// The save dialog "Select file path", starting in the documents folder.
QString ChooseSavePath(QWidget* owner, const QString& suggested);

// Copies the downloaded WAV where the user chooses (replacing a file there) and deletes the
// cached WAV in any case; its scrambled original stays cached. False when the user chose a
// place and the copy failed (said in a message box through `reportError`).
bool KeepDownloadedSound(QWidget* owner, const std::filesystem::path& wav,
                         const SavePathChooser& choose,
                         const std::function<void(QWidget*, const QString&)>& reportError);

// The main window's library command: the library window on a player of its own, then the
// downloaded sound, if any, to where the user wants it.
void RunSoundLibraryCommand(QWidget* owner);

}  // namespace tactivo
