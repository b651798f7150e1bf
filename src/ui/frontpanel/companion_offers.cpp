/*
 * Works out when the info bar may advertise one of the maker's other programs, from counters and
 * flags that live in the settings between runs. The start-up function adds to the run count; the
 * other two offers only read that count and compare it with fixed run numbers, so they rely on the
 * start having been counted earlier in the same run. Nothing is shown from here: the caller gets
 * texts and a command id, or nothing.
 */
#include "ui/frontpanel/companion_offers.h"

#include <algorithm>
#include <initializer_list>

#include "settings/setting.h"
#include "settings/settings_store.h"
#include "ui/framework/qt_text.h"

namespace tactivo {
namespace {

constexpr int kSonaroFirstShow = 7;
// Program starts so far; a missing count reads as the first start.
constexpr IntSetting kRunTimes{kSettingsSubkey, u"RunTimes", 1};
constexpr IntSetting kSonaroNextShowTime{kSettingsSubkey, u"SonaroNextShowTime", kSonaroFirstShow};
constexpr BoolSetting kLayermixShown{kSettingsSubkey, u"LayermixInforBarShown", false};
constexpr BoolSetting kPractisioShown{kSettingsSubkey, u"PractisioInforBarShown", false};

bool RunTimesIsOneOf(std::initializer_list<int> runs) {
    const int runTimes = ReadSetting(kRunTimes);
    return std::find(runs.begin(), runs.end(), runTimes) != runs.end();
}

// The flag is written only when the offer is really handed out, so a run that is not in the list
// leaves the later listed runs open. A second call in the same run finds the flag and gets
// nothing.
std::optional<CompanionOffer> OfferOnce(std::u16string_view product, const BoolSetting& shownFlag,
                                        std::initializer_list<int> runs, CompanionOffer offer) {
    if (ReadSetting(shownFlag) || ProductSettingsExist(product, false)) return std::nullopt;
    if (!RunTimesIsOneOf(runs)) return std::nullopt;
    WriteSetting(shownFlag, true);
    return offer;
}

}  // namespace

std::optional<CompanionOffer> SoundEditorOfferAtStartup() {
    if (ProductSettingsExist(u"Sonaro", false)) return std::nullopt;
    // Counted here, at the start: a missing count is no start yet.
    const int runs = ReadSettingInt(kRunTimes.subkey, kRunTimes.name, 0) + 1;
    const int nextShow = ReadSetting(kSonaroNextShowTime);
    if (runs <= 0 || nextShow <= 0) {
        // A count that went wrong (or wrapped) starts again.
        WriteSetting(kRunTimes, 1);
        WriteSetting(kSonaroNextShowTime, kSonaroFirstShow);
        return std::nullopt;
    }
    std::optional<CompanionOffer> offer;
    if (runs >= nextShow) {
        // Start 7 stores 14, and start 14 stores 28. A count already past its mark still offers:
        // at 20 with a mark of 14 it offers once and stores 28.
        WriteSetting(kSonaroNextShowTime, 2 * nextShow);
        offer = CompanionOffer{Tr("CompanionOffers", "Record and edit practice sessions"),
                               Tr("CompanionOffers", "Try Sonaro"), kLaunchSonaro};
    }
    // Stored with or without an offer, because OfferOnce reads this count later in the run.
    WriteSetting(kRunTimes, runs);
    return offer;
}

std::optional<CompanionOffer> MultitrackOfferAfterTempoJump() {
    return OfferOnce(u"Layermix", kLayermixShown, {3, 9},
                     {Tr("CompanionOffers", "To record and practice with a click track"),
                      Tr("CompanionOffers", "Try Layermix"), kLaunchLayermix});
}

std::optional<CompanionOffer> PracticeOfferOnLongPlay() {
    return OfferOnce(u"Practisio", kPractisioShown, {3, 9, 18},
                     {Tr("CompanionOffers", "For a fun way to practice and learn an instrument"),
                      Tr("CompanionOffers", "Try Practisio"), kLaunchPractisio});
}

void ResetMultitrackOfferFlag() { WriteSetting(kLayermixShown, false); }

}  // namespace tactivo
