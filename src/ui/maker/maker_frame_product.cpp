/*
 * Assembles the callbacks through which the frames reach the dialogs, the distributor's name and
 * the running time.
 */
#include "ui/maker/maker_frame_product.h"

#include <cmath>

#include "ui/framework/frame_commands.h"
#include "ui/framework/qt_settings.h"
#include "ui/maker/about_box.h"
#include "ui/maker/suite_dialog.h"

namespace tactivo {

FrameProduct MakerFrameProduct() {
    FrameProduct product;
    product.commands[cmd::kAbout] = [](QWidget* owner) { ShowAboutBox(owner); };
    product.commands[cmd::kSuite] = [](QWidget* owner) { ShowSuiteDialog(owner); };
    product.distributorName = [] { return ReadMachineString(u"Distributor", u"Name", QString()); };
    product.mainFrameClosed = [](std::chrono::steady_clock::duration open) {
        const double minutes = std::chrono::duration<double>(open).count() / 60.0;
        // Each session is rounded before it is added: 80 seconds is 1.33 minutes and adds 1, while
        // 20 seconds adds nothing.
        WriteSetting(kMinutesRunSetting, ReadSetting(kMinutesRunSetting) + static_cast<int>(std::lround(minutes)));
    };
    return product;
}

}  // namespace tactivo
