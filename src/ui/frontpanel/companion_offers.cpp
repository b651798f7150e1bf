#include "ui/frontpanel/companion_offers.h"

#include <algorithm>
#include <initializer_list>

#include "settings/settings_store.h"

namespace tactivo {
namespace {

constexpr std::u16string_view kSettings = u"Settings";
constexpr std::u16string_view kRunTimes = u"RunTimes";
constexpr std::u16string_view kSonaroNextShowTime = u"SonaroNextShowTime";
constexpr std::u16string_view kLayermixShown = u"LayermixInforBarShown";
constexpr std::u16string_view kPractisioShown = u"PractisioInforBarShown";
constexpr int kSonaroFirstShow = 7;

bool RunTimesIsOneOf(std::initializer_list<int> runs) {
    const int runTimes = ReadSettingInt(kSettings, kRunTimes, 1);
    return std::find(runs.begin(), runs.end(), runTimes) != runs.end();
}

std::optional<CompanionOffer> OfferOnce(std::u16string_view product, std::u16string_view shownFlag,
                                        std::initializer_list<int> runs, CompanionOffer offer) {
    if (ReadSettingBool(kSettings, shownFlag, false) || ProductSettingsExist(product, false))
        return std::nullopt;
    if (!RunTimesIsOneOf(runs)) return std::nullopt;
    WriteSettingBool(kSettings, shownFlag, true);
    return offer;
}

}  // namespace

std::optional<CompanionOffer> SoundEditorOfferAtStartup() {
    if (ProductSettingsExist(u"Sonaro", false)) return std::nullopt;
    const int runs = ReadSettingInt(kSettings, kRunTimes, 0) + 1;
    const int nextShow = ReadSettingInt(kSettings, kSonaroNextShowTime, kSonaroFirstShow);
    if (runs <= 0 || nextShow <= 0) {
        // A count that went wrong (or wrapped) starts again.
        WriteSettingInt(kSettings, kRunTimes, 1);
        WriteSettingInt(kSettings, kSonaroNextShowTime, kSonaroFirstShow);
        return std::nullopt;
    }
    std::optional<CompanionOffer> offer;
    if (runs >= nextShow) {
        WriteSettingInt(kSettings, kSonaroNextShowTime, 2 * nextShow);
        offer = CompanionOffer{QStringLiteral("Record and edit practice sessions"),
                               QStringLiteral("Try Sonaro"), kLaunchSonaro};
    }
    WriteSettingInt(kSettings, kRunTimes, runs);
    return offer;
}

std::optional<CompanionOffer> MultitrackOfferAfterTempoJump() {
    return OfferOnce(u"Layermix", kLayermixShown, {3, 9},
                     {QStringLiteral("To record and practice with a click track"),
                      QStringLiteral("Try Layermix"), kLaunchLayermix});
}

std::optional<CompanionOffer> PracticeOfferOnLongPlay() {
    return OfferOnce(u"Practisio", kPractisioShown, {3, 9, 18},
                     {QStringLiteral("For a fun way to practice and learn an instrument"),
                      QStringLiteral("Try Practisio"), kLaunchPractisio});
}

void ResetMultitrackOfferFlag() { WriteSettingBool(kSettings, kLayermixShown, false); }

}  // namespace tactivo
