/*
 * Runs the command-line program's preset commands against settings folders made for each test,
 * then checks what it printed, the preset files on disk and the settings read back in the test
 * process. Presets are looked up by name without regard to case and kept as numbered .dat records
 * that hold table positions, not labels. Play and render run as well, to compare a preset with the
 * same rhythm typed as options. The steps of a test build on each other: file numbers and current
 * settings carry over from one command to the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "presets/preset_record.h"
#include "settings/scoped_folders.h"
#include "settings/registry_hive.h"
#include "settings/settings_store.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// Every preset file and its content.
std::map<std::string, std::string> PresetFiles() { return test::FolderFiles(PresetFolder()); }

void Expect(const std::vector<std::string>& args, const std::string& out) { test::ExpectCliOutput(args, out); }

class PresetCommandTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the folders are new each time and the
    // first save of a test gets file number 1.
    test::FreshSettingsFolders folders;
};

TEST_F(PresetCommandTest, ListWithNothingStoredPrintsNothing) {
    Expect({"preset", "list"}, "");
}

// Settings hold positions in the measure and subdivision tables. Measure 5 is 5(3+2), the entry
// after None, 2, 3, 4 and 5, and SubDiv 2 is the label 3, since None takes position 0 and the
// label 2 position 1.
TEST_F(PresetCommandTest, SaveTakesWhatIsLeftOutFromTheCurrentSettings) {
    WriteSettingInt(u"Settings", u"Tempo", 132);
    WriteSettingInt(u"Settings", u"Measure", 5);
    WriteSettingInt(u"Settings", u"SubDiv", 2);
    // Blanks around the name are cut before it is stored, and the number printed is that of the
    // .dat file.
    Expect({"preset", "save", "  Groove "}, "1\n");
    Expect({"preset", "save", "Slow", "--tempo", "10", "--measure", "7(3+4)"}, "2\n");
    // None is a typed value, stored as position 0, and must not be mistaken for an option left
    // out, which would bring in the stored SubDiv of 2.
    Expect({"preset", "save", "fast", "--tempo", "280", "--subdiv", "None"}, "3\n");
    EXPECT_EQ(PresetFiles(), (std::map<std::string, std::string>{
                                 {"1.dat", "Name=Groove&MeasureIndex=5&Tempo=132&Subdiv=2"},
                                 {"2.dat", "Name=Slow&MeasureIndex=10&Tempo=10&Subdiv=2"},
                                 {"3.dat", "Name=fast&MeasureIndex=5&Tempo=280&Subdiv=0"},
                             }));
    // The list is ordered by name without regard to case, not by file number; a plain byte order
    // would put fast after Slow. The last column is the file number.
    Expect({"preset", "list"},
           "fast\t280\t5(3+2)\tNone\t3\n"
           "Groove\t132\t5(3+2)\t3\t1\n"
           "Slow\t10\t7(3+4)\t3\t2\n");
}

TEST_F(PresetCommandTest, RefusalsPrintTheDialogsMessageAndWriteNothing) {
    Expect({"preset", "save", "Waltz", "--tempo", "90"}, "1\n");
    Expect({"preset", "save", "Rock", "--tempo", "120"}, "2\n");
    const auto before = PresetFiles();
    const std::string tempo = "Please enter a valid Tempo value between 10 to 280.";
    // Samba is a free name, so in its cases only the tempo or the measure can cause the refusal.
    // The tempos 9 and 281 lie one step outside 10..280, and an empty text or a word is refused
    // with the same message.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"preset", "save", "   "}, "Please enter the preset name."},
        {{"preset", "save", "WALTZ"}, "A preset with same name already exists, please enter a different name."},
        {{"preset", "change", "waltz", "--name", "rock"},
         "A preset with same name already exists, please enter a different name."},
        {{"preset", "change", "Waltz", "--name", " "}, "Please enter the preset name."},
        {{"preset", "save", "Samba", "--tempo", "9"}, tempo},
        {{"preset", "save", "Samba", "--tempo", "281"}, tempo},
        {{"preset", "save", "Samba", "--tempo", ""}, tempo},
        {{"preset", "save", "Samba", "--tempo", "fast"}, tempo},
        {{"preset", "change", "Rock", "--tempo", "0"}, tempo},
        {{"preset", "save", "Samba", "--measure", "9/8"},
         "unknown measure '9/8' (one of None, 2, 3, 4, 5, 5(3+2), 5(2+3), 6, 7, 7(4+3), 7(3+4), 8)"},
        {{"preset", "change", "Polka"}, "no preset named 'Polka'"},
        {{"preset", "apply", "Polka"}, "no preset named 'Polka'"},
        {{"preset", "delete", "Polka"}, "no preset named 'Polka'"},
    };
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 2) << test::JoinedArgs(c.args);
        EXPECT_EQ(run.err, "tactivo-cli: " + c.message + "\n") << test::JoinedArgs(c.args);
        EXPECT_EQ(run.out, "") << test::JoinedArgs(c.args);
        // Compared after each case, so a refused command that still writes is reported with its
        // own arguments.
        EXPECT_EQ(PresetFiles(), before) << test::JoinedArgs(c.args);
    }
}

// Looking for the name and storing it must act as one step across processes, or two saves could
// both find the name free. Each round takes a new name because the winner of the round before
// keeps its record.
TEST_F(PresetCommandTest, SavesOfOneNameAtOnceStoreOneAndRefuseTheRest) {
    const std::string taken = "A preset with same name already exists, please enter a different name.";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "Same" + std::to_string(round);
        std::vector<std::unique_ptr<test::CliProcess>> saves;
        for (int i = 0; i < 16; ++i) {
            // All sixteen processes are started before the first Wait, so that their saves can
            // overlap.
            saves.push_back(std::make_unique<test::CliProcess>(std::vector<std::string>{"preset", "save", name}));
        }
        int saved = 0;
        for (auto& save : saves) {
            const test::CliResult run = save->Wait();
            if (run.status == 0) {
                ++saved;
            } else {
                EXPECT_EQ(run.status, 2);
                EXPECT_NE(run.err.find(taken), std::string::npos) << run.err;
            }
        }
        EXPECT_EQ(saved, 1);
        int named = 0;
        // The & after the name makes the match cover the whole name, so a longer name with the
        // same beginning is not counted.
        for (const auto& [file, content] : PresetFiles()) named += content.starts_with("Name=" + name + "&");
        EXPECT_EQ(named, 1);
    }
}

// A store that fails exits with 1, while the refused arguments above exit with 2. The message has
// to name both the preset and the file that could not be written.
TEST_F(PresetCommandTest, ApplyFailsWithTheReasonWhenTheSettingsCannotBeStored) {
    Expect({"preset", "save", "Waltz", "--tempo", "90"}, "1\n");
    const fs::path hive = HivePath(HiveRoot::kCurrentUser);
    fs::create_directories(hive.parent_path());
    // Each obstacle needs the hive's name to be free, so it is cleared here and again after each
    // case. remove_all takes a symlink itself and not what it points to.
    fs::remove_all(hive);
    const struct {
        const char* name;
        void (*make)(const fs::path& hive);
    } cases[] = {
        {"a dangling symlink", [](const fs::path& h) { fs::create_symlink(h.parent_path() / "gone" / "x.reg", h); }},
        {"a folder", [](const fs::path& h) { fs::create_directory(h); }},
        {"a FIFO", [](const fs::path& h) { ::mkfifo(h.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(hive);
        const test::CliResult run = test::RunCli({"preset", "apply", "Waltz"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("could not store the preset 'Waltz' as the current rhythm in '" + hive.string() + "'"),
                  std::string::npos)
            << run.err;
        fs::remove_all(hive);
    }
    // The same command succeeds once the obstacle is gone, so the failures came from the hive and
    // not from the preset.
    Expect({"preset", "apply", "Waltz"}, "");
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", 0), 90);
}

// A preset may be renamed to its own name in other letters: Waltz to waltz is no clash with
// itself, whereas renaming it to another preset's name is refused. Both changes keep file number
// 1.
TEST_F(PresetCommandTest, ChangeKeepsWhatIsLeftOutAndTheFile) {
    Expect({"preset", "save", "Waltz", "--tempo", "90", "--measure", "3", "--subdiv", "2"}, "1\n");
    Expect({"preset", "change", "WALTZ", "--name", "waltz"}, "1\n");
    // The typed labels become positions: measure 3 is position 2 and subdivision 2 is position 1.
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat"), "Name=waltz&MeasureIndex=2&Tempo=90&Subdiv=1");
    Expect({"preset", "change", "waltz", "--tempo", "84"}, "1\n");
    EXPECT_EQ(PresetFiles(), (std::map<std::string, std::string>{
                                 {"1.dat", "Name=waltz&MeasureIndex=2&Tempo=84&Subdiv=1"}}));
}

TEST_F(PresetCommandTest, ApplyStoresTheRhythmAsTheCurrentSettings) {
    // Both records are written directly, since save stores a tempo even when none is typed and
    // refuses one above 280. The name is stored with its blank as %20 and must be found by the
    // plain text.
    test::WriteFileText(PresetFolder() / "4.dat", "Name=No%20tempo&MeasureIndex=6&Subdiv=3");
    test::WriteFileText(PresetFolder() / "5.dat", "Name=Odd&MeasureIndex=99&Tempo=300&Subdiv=-1");
    Expect({"preset", "apply", "no TEMPO"}, "");
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", -1), 100);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Measure", -1), 6);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"SubDiv", -1), 3);
    // Without rhythm options play takes the settings just applied: position 6 reads as 5(2+3) and
    // position 3 as subdivision 4.
    const test::CliResult play = test::RunCli({"play", "--device", "Silent Output", "--seconds", "0.2"});
    EXPECT_NE(play.out.find("100 bpm Andante  measure 5(2+3)  subdivision 4"), std::string::npos)
        << play.out;

    // Indexes outside the tables are not applied; the tempo is kept to 10..280.
    Expect({"preset", "apply", "Odd"}, "");
    // The 6 and 3 checked below are left from the first apply, so they show that 99 and -1 were
    // skipped and not replaced by a default.
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", -1), 280);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Measure", -1), 6);
    EXPECT_EQ(ReadSettingInt(u"Settings", u"SubDiv", -1), 3);
}

// A freed number is given out again: with 1.dat gone and 2.dat still there, Three becomes 1 and
// not 3. A number therefore stands for a preset only as long as its file exists.
TEST_F(PresetCommandTest, DeleteRemovesOnlyThatPreset) {
    Expect({"preset", "save", "One"}, "1\n");
    Expect({"preset", "save", "Two"}, "2\n");
    Expect({"preset", "delete", "one"}, "");
    EXPECT_EQ(PresetFiles().count("1.dat"), 0u);
    Expect({"preset", "save", "Three"}, "1\n");
}

// The rendered bytes of a run, to compare rhythms by what they sound like.
std::string Rendered(const test::TempDir& dir, std::vector<std::string> rhythm) {
    // Each call overwrites the same out.wav and returns its bytes, so one folder serves any number
    // of comparisons.
    const std::string out = (dir / "out.wav").string();
    std::vector<std::string> args{"render", "--output", out, "--frames", "50000"};
    args.insert(args.end(), rhythm.begin(), rhythm.end());
    const test::CliResult run = test::RunCli(args);
    // EXPECT and not ASSERT, because ASSERT leaves with a plain return, which does not compile in
    // a function that returns a string.
    EXPECT_EQ(run.status, 0) << test::JoinedArgs(args) << run.err;
    return test::ReadFileText(out);
}

TEST_F(PresetCommandTest, PlayAndRenderTakeAPresetForOneRunWithLaterOptionsWinning) {
    Expect({"preset", "save", "Fast", "--tempo", "200", "--measure", "3", "--subdiv", "2"}, "1\n");
    test::TempDir dir;
    const std::string preset = Rendered(dir, {"--preset", "fast"});
    EXPECT_EQ(preset, Rendered(dir, {"--tempo", "200", "--measure", "3", "--subdiv", "2"}));
    // Rules out that the preset sounds like the default rhythm, in which case the comparison above
    // would pass even with --preset ignored.
    EXPECT_NE(preset, Rendered(dir, {}));
    EXPECT_EQ(Rendered(dir, {"--tempo", "60", "--subdiv", "4", "--preset", "Fast"}), preset);
    // A tempo typed after the preset replaces only the tempo; measure 3 and subdivision 2 still
    // come from Fast. In the line before, the preset came last and replaced both typed values.
    EXPECT_EQ(Rendered(dir, {"--preset", "Fast", "--tempo", "60"}),
              Rendered(dir, {"--tempo", "60", "--measure", "3", "--subdiv", "2"}));
    // For that run only.
    EXPECT_EQ(ReadSettingInt(u"Settings", u"Tempo", -1), -1);

    const test::CliResult play = test::RunCli({"play", "--preset", "FAST", "--device", "Silent Output",
                                               "--seconds", "0.2"});
    EXPECT_EQ(play.status, 0) << play.err;
    EXPECT_NE(play.out.find("200 bpm Prestissimo  measure 3  subdivision 2"), std::string::npos) << play.out;
}

TEST_F(PresetCommandTest, APresetKeepsThePracticeOptionsOfPlayAndARunPlaysThem) {
    Expect({"preset", "save", "Drill", "--tempo", "100", "--measure", "4", "--subdiv", "2", "--count-in", "1",
            "--ramp-to", "120", "--play-bars", "2", "--mute-bars", "1", "--pattern", "X.xX", "--swing", "60",
            "--poly", "3"},
           "1\n");
    // rfind from position 0 tests only how the record begins: the rhythm fields, then Practice=1.
    // The practice fields after it are checked by their sound instead.
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "1.dat").rfind("Name=Drill&MeasureIndex=3&Tempo=100&Subdiv=1&Practice=1&", 0),
              0u);
    test::TempDir dir;
    // The options as saved, plus --poly-level 0, which is what the preset plays when no level was
    // typed. The order matters below: entry 9 is the value of --ramp-to.
    const std::vector<std::string> typed = {"--tempo", "100", "--measure", "4", "--subdiv", "2", "--count-in", "1",
                                            "--ramp-to", "120", "--play-bars", "2", "--mute-bars", "1",
                                            "--pattern", "X.xX", "--swing", "60", "--poly", "3", "--poly-level", "0"};
    const std::string drill = Rendered(dir, {"--preset", "drill"});
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole WAVE files.
    EXPECT_TRUE(drill == Rendered(dir, typed)) << "the preset as typed";
    // Typed options go on top of the preset's practice.
    std::vector<std::string> slower = typed;
    slower[9] = "110";
    EXPECT_TRUE(Rendered(dir, {"--preset", "drill", "--ramp-to", "110"}) == Rendered(dir, slower)) << "typed on top";

    // change replaces what is typed and keeps the rest; --mute-bars 0 turns the gap trainer off.
    Expect({"preset", "change", "drill", "--play-bars", "2", "--mute-bars", "0", "--poly", "4"}, "1\n");
    // The first ten entries end with --ramp-to 120, so the gap options drop out. The ramp is 120
    // again because the 110 typed before was for one run only.
    std::vector<std::string> changed(typed.begin(), typed.begin() + 10);
    changed.insert(changed.end(), {"--pattern", "X.xX", "--swing", "60", "--poly", "4", "--poly-level", "0"});
    EXPECT_TRUE(Rendered(dir, {"--preset", "drill"}) == Rendered(dir, changed)) << "changed";

    // A preset without practice plays none, and an old record loads as before.
    Expect({"preset", "save", "Plain", "--tempo", "100", "--measure", "4"}, "2\n");
    EXPECT_EQ(test::ReadFileText(PresetFolder() / "2.dat"), "Name=Plain&MeasureIndex=3&Tempo=100&Subdiv=0");
    EXPECT_TRUE(Rendered(dir, {"--preset", "plain"}) == Rendered(dir, {"--tempo", "100", "--measure", "4"})) << "plain";
}

TEST_F(PresetCommandTest, ApplyMakesThePresetsPracticeTheDesktopsAndRefusesWhatPlayRefuses) {
    Expect({"preset", "save", "Gap", "--tempo", "90", "--subdiv", "None", "--play-bars", "3", "--mute-bars", "1"}, "1\n");
    Expect({"preset", "save", "Plain", "--tempo", "90"}, "2\n");
    // Gives apply a value to replace: the 1 typed with apply must win over this 2.
    WriteSettingInt(u"Practice", u"CountIn", 2);
    Expect({"preset", "apply", "gap", "--count-in", "1"}, "");
    EXPECT_EQ(ReadSettingInt(u"Practice", u"GapOn", -1), 1);
    EXPECT_EQ(ReadSettingInt(u"Practice", u"PlayBars", -1), 3);
    EXPECT_EQ(ReadSettingInt(u"Practice", u"CountIn", -1), 1);
    WriteSettingInt(u"Practice", u"TimerMinutes", 30);
    Expect({"preset", "apply", "plain"}, "");
    // Practice is replaced as a whole and not merged. Plain has none, so the gap and the count-in
    // left by the first apply are switched off.
    EXPECT_EQ(ReadSettingInt(u"Practice", u"GapOn", -1), 0);
    EXPECT_EQ(ReadSettingInt(u"Practice", u"CountIn", -1), 0);
    EXPECT_EQ(ReadSettingInt(u"Practice", u"TimerMinutes", -1), 30) << "kept, as the timer's own";

    const auto before = PresetFiles();
    const struct {
        std::vector<std::string> args;
        // Here the message is a fragment to look for, not the whole error text as in the earlier
        // table of refusals.
        std::string message;
    } refused[] = {
        {{"preset", "save", "Swung", "--subdiv", "3", "--swing", "66"}, "needs an even subdivision"},
        {{"preset", "save", "Gap2", "--mute-bars", "2"}, "'--mute-bars' needs --play-bars"},
        {{"preset", "save", "Bad", "--pattern", "Xo"}, "'--pattern' needs 1 to 16 beats"},
        {{"preset", "save", "Far", "--count-in", "9"}, "'--count-in' '9' is out of range (0..8 bars)"},
        {{"preset", "save", "Gone", "--poly", "3", "--poly-sound", "/no/such.wav"}, "--poly-sound"},
        {{"preset", "save", "Exact", "--exact-tempo"}, "unknown option '--exact-tempo'"},
    };
    for (const auto& c : refused) {
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 2) << test::JoinedArgs(c.args);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // One comparison after the loop covers the whole table, since no refused save may add or
    // change a file.
    EXPECT_EQ(PresetFiles(), before);
}

}  // namespace
}  // namespace tactivo
