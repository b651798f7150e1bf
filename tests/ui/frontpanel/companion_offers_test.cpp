/*
 * Checks at which program starts each companion product is offered, by preparing the stored start
 * count and asking for the offer. Asking for the sound editor's offer also counts the start, while
 * the other two offers are asked for against a count written beforehand. Each test has its own
 * fresh settings folders, so counting begins anew.
 */
#include "ui/frontpanel/companion_offers.h"

#include <gtest/gtest.h>

#include "settings/registry_hive.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"

namespace tactivo {
namespace {

struct CompanionOffers : testing::Test {
    test::FreshSettingsFolders folders;

    static void Install(const char* product) {
        UpdateHive(HiveRoot::kCurrentUser, [&](Hive& hive) {
            return hive.SetText(std::string("Software\\Orvalle Software\\") + product + "\\Settings",
                                "Path", "/opt/x");
        });
    }
    // The default -99 marks a value that was never written, so it can't pass for a real count.
    static int RunTimes() { return ReadSettingInt(u"Settings", u"RunTimes", -99); }
    static int NextShow() { return ReadSettingInt(u"Settings", u"SonaroNextShowTime", -99); }
};

TEST_F(CompanionOffers, SoundEditorIsOfferedOnThe7th14thAnd28thStart) {
    std::vector<int> offeredAt;
    for (int start = 1; start <= 30; ++start) {
        // Each call counts one start. Every offer doubles the next one's start: 7, 14, 28, then
        // the 56 left stored after 30 starts.
        if (const auto offer = SoundEditorOfferAtStartup()) {
            offeredAt.push_back(start);
            EXPECT_EQ(offer->buttonText, "Try Sonaro");
            EXPECT_EQ(offer->commandId, kLaunchSonaro);
        }
    }
    EXPECT_EQ(offeredAt, (std::vector<int>{7, 14, 28}));
    EXPECT_EQ(RunTimes(), 30);
    EXPECT_EQ(NextShow(), 56);
}

TEST_F(CompanionOffers, BrokenCountStartsAgain) {
    // A negative count, or a next start of 0 or less, resets both values, and the call itself then
    // counts as start 1.
    struct { int runTimes; int nextShow; } cases[] = {{-1, 7}, {5, 0}, {5, -3}};
    for (const auto& c : cases) {
        WriteSettingInt(u"Settings", u"RunTimes", c.runTimes);
        WriteSettingInt(u"Settings", u"SonaroNextShowTime", c.nextShow);
        EXPECT_FALSE(SoundEditorOfferAtStartup());
        EXPECT_EQ(RunTimes(), 1);
        EXPECT_EQ(NextShow(), 7);
    }
}

TEST_F(CompanionOffers, InstalledSoundEditorIsNeitherOfferedNorCounted) {
    Install("Sonaro");
    // One more counted start would be the 7th, where the offer is due.
    WriteSettingInt(u"Settings", u"RunTimes", 6);
    EXPECT_FALSE(SoundEditorOfferAtStartup());
    EXPECT_EQ(RunTimes(), 6);
}

TEST_F(CompanionOffers, MultitrackOfferOnThe3rdAnd9thStartOncePerStart) {
    struct { int runTimes; bool offered; } cases[] = {{1, false}, {2, false}, {3, true},
                                                     {4, false}, {9, true}, {18, false}};
    for (const auto& c : cases) {
        // Each case stands for a new start; without the reset, the offer made at 3 would block the
        // one at 9.
        ResetMultitrackOfferFlag();
        WriteSettingInt(u"Settings", u"RunTimes", c.runTimes);
        EXPECT_EQ(MultitrackOfferAfterTempoJump().has_value(), c.offered) << c.runTimes;
        EXPECT_FALSE(MultitrackOfferAfterTempoJump()) << "only once per start";
    }
}

TEST_F(CompanionOffers, PracticeOfferOnThe3rd9thOr18thStartOnceEver) {
    WriteSettingInt(u"Settings", u"RunTimes", 18);
    const auto offer = PracticeOfferOnLongPlay();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->message, "For a fun way to practice and learn an instrument");
    // This offer's mark is kept in the settings, so clearing the per-start flag doesn't bring it
    // back.
    ResetMultitrackOfferFlag();
    EXPECT_FALSE(PracticeOfferOnLongPlay());
    EXPECT_TRUE(ReadSettingBool(u"Settings", u"PractisioInforBarShown", false));
}

TEST_F(CompanionOffers, InstalledProgramsAreNeverOffered) {
    WriteSettingInt(u"Settings", u"RunTimes", 3);
    Install("Layermix");
    Install("Practisio");
    EXPECT_FALSE(MultitrackOfferAfterTempoJump());
    EXPECT_FALSE(PracticeOfferOnLongPlay());
}

}  // namespace
}  // namespace tactivo
