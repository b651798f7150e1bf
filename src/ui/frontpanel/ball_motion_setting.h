#pragma once

#include "ui/frontpanel/beat_picture.h"

namespace tactivo {

// Whether the beat ball swings or jumps ("Animate Beat Ball" in the Tools menu). Until the user
// chooses, it follows the desktop's wish for reduced motion where Qt reports one, else swings.
BallMotion StoredBallMotion();
void StoreBallMotion(BallMotion motion);

}  // namespace tactivo
