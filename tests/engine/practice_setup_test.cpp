/*
 * Checks how a practice setup, the values a user chooses, becomes a one-line summary, the options
 * a schedule plays by, and stored settings. The setup keeps the values of trainers that are off;
 * Summary and Options leave them out, while the settings write and read them all. Pattern text is
 * checked through its own parser, and the settings test works in fresh folders so that it starts
 * from nothing stored.
 */
#include "engine/practice_setup.h"

#include <gtest/gtest.h>

#include "base/text_encoding.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"

namespace tactivo {
namespace {

// Leaves swing and the timer at their defaults; tests that need them set them on a copy.
PracticeSetup AllOn() {
    PracticeSetup s;
    s.countInBars = 1;
    s.rampOn = true;
    s.rampTo = 120;
    s.rampStep = 5;
    s.rampBars = 4;
    s.gapOn = true;
    s.playBars = 2;
    s.muteBars = 2;
    s.pattern = u"X.xX";
    s.polyClicks = 3;
    return s;
}

TEST(PracticeSetupTest, SummaryNamesWhatIsOnInTheOrderOfTheWindow) {
    const struct {
        const char* name;
        PracticeSetup setup;
        std::int32_t startTempo;
        std::int32_t measureBeats;
        const char* summary;
    } cases[] = {
        {"nothing", {}, 80, 4, ""},
        {"all: the pattern, not the measure, gives the beats", AllOn(), 80, 3, "count-in 1 \u00b7 80\u2192120 +5/4 \u00b7 2 on 2 off \u00b7 X.xX \u00b7 3:4"},
        {"ramp down", [] { PracticeSetup s; s.rampOn = true; s.rampTo = 60; s.rampStep = 2; s.rampBars = 8; return s; }(),
         100, 4, "100\u219260 \u22122/8"},
        // Values of a trainer switched off are kept but not shown.
        {"off trainers", [] { PracticeSetup s; s.rampTo = 200; s.muteBars = 4; return s; }(), 80, 4, ""},
        {"poly over the measure, swing, timer",
         [] { PracticeSetup s; s.polyClicks = 5; s.swingPercent = 66; s.timerOn = true; s.timerMinutes = 15; return s; }(),
         80, 3, "swing 66% \u00b7 5:3 \u00b7 15 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromUtf16(c.setup.Summary(c.startTempo, c.measureBeats)), c.summary);
    }
}

TEST(PracticeSetupTest, OptionsLeaveOutWhatIsOffAndSwingThatCannotApply) {
    const PracticeSetup all = AllOn();
    // The argument is the number of clicks to a beat, which decides whether swing can apply.
    PracticeOptions o = all.Options(2);
    EXPECT_EQ(o.countInBars, 1);
    EXPECT_EQ(o.rampTo, 120);
    EXPECT_EQ(o.playBars, 2);
    EXPECT_EQ(o.muteBars, 2);
    EXPECT_EQ(PatternText(o), u"X.xX");
    EXPECT_EQ(o.polyClicks, 3);

    // A copy with the ramp and gap values still filled in, so the zeros below can come only from
    // the two switches.
    PracticeSetup off = all;
    off.rampOn = false;
    off.gapOn = false;
    off.swingPercent = 66;
    o = off.Options(3);
    EXPECT_EQ(o.rampTo, 0);
    EXPECT_EQ(o.muteBars, 0);
    // Swing needs an even number of clicks to pair up. With 3 the stored 66 gives way to straight
    // time, and with 4 it comes through, so the setup itself keeps its value.
    EXPECT_EQ(o.swingPercent, kStraightSwing) << "odd subdivision";
    EXPECT_EQ(off.Options(4).swingPercent, 66);
    EXPECT_EQ(PracticeSetup{}.Options(1), PracticeOptions{});
}

TEST(PracticeSetupTest, PatternTextsOutsideTheRulesAreRefused) {
    // In turn: nothing at all, a character that is no mark, seventeen marks, and a wrong character
    // after a good one. The last case shows that a failed parse leaves no half-read pattern in the
    // options.
    for (const char16_t* bad : {u"", u"Xx-x", u"XXXXXXXXXXXXXXXXX", u"xo"}) {
        PracticeOptions o;
        EXPECT_FALSE(PatternFromText(bad, o)) << Utf8FromUtf16(bad);
        EXPECT_EQ(o, PracticeOptions{});
    }
    PracticeOptions o;
    // Sixteen marks are the longest text accepted here, and a silent last beat must survive the
    // way back to text.
    ASSERT_TRUE(PatternFromText(u"XXXXXXXXXXXXXXX.", o));
    EXPECT_EQ(PatternText(o), u"XXXXXXXXXXXXXXX.");
}

TEST(PracticeSetupTest, SettingsKeepEveryValueAndReadBadOnesIntoRange) {
    // Must be alive for every read and write below, as it gives the test its own settings.
    test::FreshSettingsFolders folders;
    EXPECT_EQ(ReadPracticeSetup(), PracticeSetup{});
    PracticeSetup s = AllOn();
    s.timerOn = true;
    s.timerMinutes = 240;
    s.swingPercent = 75;
    s.polySound = u"/tmp/wood.wav";
    s.polyLevelDb = -6;
    WritePracticeSetup(s);
    EXPECT_EQ(ReadPracticeSetup(), s);

    // Overwrites three of the values just stored with bad ones. Numbers are brought to the nearest
    // limit, 0 to the least minutes and 99 to the most clicks, whereas a pattern with one wrong
    // mark is dropped whole.
    WriteSettingInt(kPracticeSubkey, u"TimerMinutes", 0);
    WriteSettingInt(kPracticeSubkey, u"Poly", 99);
    WriteSettingText(kPracticeSubkey, u"Pattern", u"Xq");
    const PracticeSetup read = ReadPracticeSetup();
    EXPECT_EQ(read.timerMinutes, kMinPracticeMinutes);
    EXPECT_EQ(read.polyClicks, kMaxPolyClicks);
    EXPECT_EQ(read.pattern, u"");
}

}  // namespace
}  // namespace tactivo
