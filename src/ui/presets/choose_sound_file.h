#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tactivo {

inline constexpr char16_t kSelectAccentSoundTitle[] = u"Select accent sound";
inline constexpr char16_t kSelectBeatSoundTitle[] = u"Select beat sound";
inline constexpr char16_t kSelectClickSoundTitle[] = u"Select click sound";

// Caption and question of the box that refuses a chosen file.
inline constexpr char16_t kInvalidSoundCaption[] = u"File is not valid";
inline constexpr char16_t kEditSoundButton[] = u"Edit file";

// Lets the user pick a ".wav" file that exists, then checks it with IsUsableSound. A file that
// fails is refused with a question that offers to open it in the companion sound editor; the
// user picks again after editing it. The full path of a usable file, else nothing.
std::optional<QString> ChooseSoundFile(QWidget* parent, const QString& title);

}  // namespace tactivo
