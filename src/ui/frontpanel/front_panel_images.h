#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tactivo {

// The front panel's pictures, drawn in code so that they stay sharp at any scale. The ids are
// the images' resource numbers, which the toolbar table and the Play/Stop button refer to.
inline constexpr int kSaveImage = 326;
inline constexpr int kLoadImage = 327;
inline constexpr int kOptionsImage = 329;
inline constexpr int kSoundsImage = 330;
inline constexpr int kPlayImage = 334;
inline constexpr int kStopImage = 335;
inline constexpr int kPracticeImage = 340;

inline constexpr QSize kToolbarImageSize{22, 24};

// One of the images above as an icon (null for an unknown id).
QIcon FrontPanelIcon(int imageId);


}  // namespace tactivo
