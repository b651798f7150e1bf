#pragma once

#include "settings/setting.h"
#include "ui/framework/frame_product.h"

namespace tactivo {

// Whole minutes the main window has been open since the last install.
inline constexpr IntSetting kMinutesRunSetting{kSettingsSubkey, u"MinutesRunSinceLastInstall", 0};

// What Tactivo's frames offer of the maker: the about box (command 9090) and the suite dialog,
// the distributor the machine names ("Distributor\Name"), and the count of minutes run.
FrameProduct MakerFrameProduct();

}  // namespace tactivo
