#include <cstdio>

#include "audio/output_device.h"
#include "base/text_encoding.h"
#include "cli/cli_status.h"
#include "cli/commands.h"

namespace tactivo::cli {

int RunDevices(const CommandLine& /*line*/) {
    // The default device comes first in the list, as the options page shows it.
    for (const std::u16string& name : SoundOutDeviceList()) {
        std::printf("%s\n", Utf8FromUtf16(SoundOutSettingText(name)).c_str());
    }
    return FinishOutput();
}

}  // namespace tactivo::cli
