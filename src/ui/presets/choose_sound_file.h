#pragma once

#include <QtGlobal>

#include <QString>
#include <optional>

class QWidget;

namespace tactivo {

inline constexpr char kSelectAccentSoundTitle[] = QT_TRANSLATE_NOOP("ChooseSoundFile", "Select accent sound");
inline constexpr char kSelectBeatSoundTitle[] = QT_TRANSLATE_NOOP("ChooseSoundFile", "Select beat sound");
inline constexpr char kSelectClickSoundTitle[] = QT_TRANSLATE_NOOP("ChooseSoundFile", "Select click sound");

// Caption and question of the box that refuses a chosen file.
inline constexpr char kInvalidSoundCaption[] = QT_TRANSLATE_NOOP("ChooseSoundFile", "File is not valid");
inline constexpr char kEditSoundButton[] = QT_TRANSLATE_NOOP("ChooseSoundFile", "Edit file");

// Lets the user pick a ".wav" file that exists, then checks it with IsUsableSound. A file that
// fails is refused with a question that offers to open it in the companion sound editor; the
// user picks again after editing it. The full path of a usable file, else nothing.
std::optional<QString> ChooseSoundFile(QWidget* parent, const QString& title);

}  // namespace tactivo
