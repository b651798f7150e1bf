#pragma once

#include <QString>
#include <optional>

#include "ui/maker/companion_programs.h"

namespace tactivo {

// The info bar's offers of the maker's companion programs. Each is decided from the run count
// and a shown-flag in the settings, and never made while the program's own settings key exists
// (it is installed, or was).
struct CompanionOffer {
    QString message;
    QString buttonText;
    int commandId = 0;
};

// Once per start, after the start-up delay: counts the start in Settings\RunTimes and offers
// the sound editor on the 7th, 14th, 28th, ... counted start.
std::optional<CompanionOffer> SoundEditorOfferAtStartup();

// After a tempo jump of more than 10: the multitrack mixer, on the 3rd or 9th start, once.
std::optional<CompanionOffer> MultitrackOfferAfterTempoJump();

// While a playback has run for a long time: the practice program, on the 3rd, 9th or 18th
// start, once ever.
std::optional<CompanionOffer> PracticeOfferOnLongPlay();

// Every start may show the multitrack offer again; the practice flag stays.
void ResetMultitrackOfferFlag();

}  // namespace tactivo
