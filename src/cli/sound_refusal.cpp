/*
 * Joins the option, the file as it was typed and the sound check's reason into one message,
 * reported with the bad-input status.
 */
#include "cli/sound_refusal.h"

#include <string>

#include "base/text_encoding.h"
#include "cli/cli_status.h"

namespace tactivo::cli {

int RefuseSound(std::string_view option, std::string_view given, const SoundCheck& check) {
    return Report(kExitBadInput, std::string(option) + " '" + std::string(given) +
                                     "' cannot be used: " + Utf8FromUtf16(UnusableSoundReason(check)));
}

}  // namespace tactivo::cli
