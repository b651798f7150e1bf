/*
 * Runs the built tactivo-cli as a child process on tables of command lines and checks how it ends:
 * refused arguments in the first test, requests for help in the second. A table row holds the
 * arguments and a piece of text to look for; RunCli turns the arguments into a CliResult with exit
 * status, standard output and standard error, and the loop compares these with the row. The rows
 * of the first test share one temporary folder, prepared once before the loop, and its content is
 * compared after each run, so a run that changes it also affects the rows after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/temp_dir.h"

namespace tactivo {
namespace {

// Counts newline characters, not pieces of text: an empty string and a message without a final
// newline both give 0. Expecting 1 therefore also requires that the message ends its line. The
// cast brings the iterator difference type of std::count down to the int that the expectation
// compares with.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Rows are mostly a valid command line with one thing wrong, so the refusal can come from that one
// thing: "--frames 10" is there in the --ramp-to 9 row because a render without a length is itself
// refused, as a row of its own shows. A new row should keep to this, and must not leave anything
// in the folder even when it fails.
TEST(BadInputTest, EachProblemIsOneLineNamingTheValueAndExitTwoWithoutAFile) {
    test::TempDir dir;
    // Only a path: the test never creates this file, so finding it later means that a run wrote
    // it.
    const std::string out = (dir / "out.wav").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the first child opens it. The file exists and can be read but holds no WAV data,
    // which sets its rows apart from the gone.wav row, where the file is absent.
    std::ofstream(dir / "notes.wav") << "not a sound\n";
    // A directory standing where an output file is asked for, so that opening it for writing
    // cannot succeed.
    std::filesystem::create_directory(dir / "folder");
    const std::string notes = (dir / "notes.wav").string();
    // The parent folder does not exist and the test does not make it. A run that created it would
    // show up in the folder listing below.
    const std::string missingFolder = (dir / "missing" / "out.wav").string();
    const std::string folder = (dir / "folder").string();

    // The array takes its size from the rows, so adding a row is enough to have it run.
    struct Case {
        // Without the program name, which CliProcess puts in front itself. The empty list is thus
        // a run with no argument at all.
        std::vector<std::string> args;
        // A substring is enough, so the rest of the wording may change freely. Rows that quote
        // more, such as the option, the value and the range together, fix that part of the message
        // too.
        std::string named;  // what the message must name
    } cases[] = {
        {{}, "no command"},
        {{"bogus"}, "bogus"},
        {{"render", "--output", out, "--frames", "10", "--loud"}, "--loud"},
        {{"render", "--output", out, "--frames", "10", "--device", "x"}, "--device"},
        {{"render", "--output", out, "--frames"}, "--frames"},
        {{"render", "--output", out, "--frames", "ten"}, "ten"},
        {{"render", "--output", out, "--frames", "-5"}, "-5"},
        {{"render", "--output", out, "--seconds", "1.5s"}, "1.5s"},
        {{"render", "--output", out, "--seconds", "-1"}, "-1"},
        {{"render", "--output", out}, "--frames"},
        {{"render", "--frames", "10"}, "--output"},
        {{"render", "--output", out, "--frames", "10", "--seconds", "1"}, "--seconds"},
        {{"render", "--output", out, "--frames", "10", "--tempo", "fast"}, "fast"},
        {{"render", "--output", out, "--frames", "10", "--tempo", "99999999999"}, "99999999999"},
        {{"render", "--output", out, "--frames", "10", "--click-level", "-3dB"}, "-3dB"},
        {{"render", "--output", out, "--frames", "10", "--accent-level", "128"}, "'--accent-level' '128' is out of range (-36..+12 dB)"},
        {{"render", "--output", out, "--frames", "10", "--beat-level", "-1000"}, "'--beat-level' '-1000' is out of range"},
        {{"render", "--output", out, "--frames", "10", "--click-level", "13"}, "'--click-level' '13'"},
        {{"play", "--accent-level", "-37"}, "'--accent-level' '-37'"},
        {{"render", "--output", out, "--frames", "10", "--measure", "9/8"}, "9/8"},
        {{"render", "--output", out, "--frames", "10", "--measure", "5(3+3)"}, "5(3+3)"},
        {{"render", "--output", out, "--frames", "10", "--subdiv", "9"}, "9"},
        {{"render", "--output", out, "--frames", "10", "--subdiv", "none"}, "none"},
        {{"render", "--output", out, "--frames", "10", "--accent", notes}, notes},
        {{"render", "--output", out, "--frames", "10", "--beat", (dir / "gone.wav").string()}, "gone.wav"},
        {{"render", "--output", missingFolder, "--frames", "10"}, missingFolder},
        {{"render", "--output", folder, "--frames", "10"}, folder},
        {{"render", "--output", out, "--frames", "3000000000"}, "3000000000"},
        {{"render", "--output", out, "--seconds", "99999999"}, "99999999"},
        {{"play", "--seconds", "soon"}, "soon"},
        {{"play", "--device", "Nowhere", "--seconds", "0"}, "no output device 'Nowhere'"},
        {{"play", "--seconds", "5000000000"}, "'5000000000' is too long"},
        {{"play", "--seconds", "5000000000x"}, "such as 2 or 0.5"},
        {{"play", "--output", out}, "--output"},
        {{"sound-info"}, "FILE"},
        {{"sound-info", notes, "extra"}, "extra"},
        {{"devices", "all"}, "all"},
        {{"play", "--preset"}, "--preset"},
        {{"render", "--output", out, "--frames", "10", "--preset", "Nobody"}, "no preset named 'Nobody'"},
        {{"preset"}, "needs an action"},
        {{"preset", "rename", "x"}, "rename"},
        {{"preset", "save"}, "NAME"},
        {{"preset", "list", "extra"}, "extra"},
        {{"preset", "apply", "x", "--tempo", "90"}, "--tempo"},
        {{"preset", "save", "x", "--accent", notes}, "--accent"},
        {{"preset", "save", "x", "--name", "y"}, "--name"},
        {{"preset", "save", std::string(260, 'n')}, "longer than 259 characters"},
        {{"scheme", "save", std::string(130, 'n') + std::string(130, 'N')}, "longer than 259 characters"},
        {{"scheme", "change", "x", "--name", std::string(300, 'n')}, "'--name': the name is longer"},
        {{"scheme", "save", "x", "--tempo", "90"}, "--tempo"},
        {{"scheme", "delete"}, "NAME"},
        {{"library"}, "list or get"},
        {{"library", "browse"}, "browse"},
        {{"library", "list", "a", "b"}, "'b'"},
        {{"library", "list", "--output", out}, "--output"},
        {{"library", "get", "drums", "--output", out}, "FOLDER and NAME"},
        {{"library", "get", "drums", "Kick"}, "--output"},
        {{"library", "get", "drums", "Kick", "more", "--output", out}, "more"},
        {{"library", "list", "--base-url", "https://127.0.0.1/lib"}, "https://127.0.0.1/lib"},
        {{"library", "list", "--base-url", ""}, "--base-url"},
        {{"library", "list", "--tempo", "90"}, "--tempo"},
        // Practice bars: each value outside its range, malformed marks, and what needs another.
        {{"render", "--output", out, "--frames", "10", "--count-in", "9"}, "'--count-in' '9' is out of range (0..8 bars)"},
        {{"render", "--output", out, "--frames", "10", "--count-in", "-1"}, "'--count-in' '-1' is out of range"},
        {{"render", "--output", out, "--frames", "10", "--ramp-to", "9"}, "'--ramp-to' '9' is out of range (10..280 bpm)"},
        {{"render", "--output", out, "--frames", "10", "--ramp-to", "281"}, "'--ramp-to' '281'"},
        {{"render", "--output", out, "--frames", "10", "--ramp-to", "99", "--ramp-step", "0"}, "'--ramp-step' '0' is out of range (1..50 bpm)"},
        {{"render", "--output", out, "--frames", "10", "--ramp-to", "99", "--ramp-step", "51"}, "'--ramp-step' '51'"},
        {{"render", "--output", out, "--frames", "10", "--ramp-to", "99", "--ramp-bars", "65"}, "'--ramp-bars' '65' is out of range (1..64 bars)"},
        {{"render", "--output", out, "--frames", "10", "--ramp-to", "fast"}, "'--ramp-to' needs a whole number"},
        {{"render", "--output", out, "--frames", "10", "--play-bars", "0"}, "'--play-bars' '0' is out of range (1..64 bars)"},
        {{"render", "--output", out, "--frames", "10", "--play-bars", "1", "--mute-bars", "65"}, "'--mute-bars' '65'"},
        {{"render", "--output", out, "--frames", "10", "--mute-bars", "2"}, "'--mute-bars' needs --play-bars"},
        {{"render", "--output", out, "--frames", "10", "--ramp-step", "2"}, "'--ramp-step' needs --ramp-to"},
        {{"render", "--output", out, "--frames", "10", "--pattern", "Xxo"}, "'--pattern' needs 1 to 16 beats"},
        {{"render", "--output", out, "--frames", "10", "--pattern", ""}, "'--pattern'"},
        {{"render", "--output", out, "--frames", "10", "--pattern", "XxxxXxxxXxxxXxxxX"}, "XxxxXxxxXxxxXxxxX"},
        {{"render", "--output", out, "--frames", "10", "--subdiv", "2", "--swing", "49"}, "'--swing' '49' is out of range (50..75 %)"},
        {{"render", "--output", out, "--frames", "10", "--subdiv", "2", "--swing", "76"}, "'--swing' '76'"},
        {{"render", "--output", out, "--frames", "10", "--subdiv", "3", "--swing", "66"}, "'--swing 66' needs an even subdivision"},
        {{"render", "--output", out, "--frames", "10", "--swing", "60"}, "not None"},
        {{"render", "--output", out, "--frames", "10", "--poly", "1"}, "'--poly' '1' is out of range (2..16 clicks)"},
        {{"render", "--output", out, "--frames", "10", "--poly", "17"}, "'--poly' '17'"},
        {{"render", "--output", out, "--frames", "10", "--poly-level", "-3"}, "'--poly-level' needs --poly"},
        {{"render", "--output", out, "--frames", "10", "--poly", "3", "--poly-level", "13"}, "'--poly-level' '13' is out of range"},
        {{"render", "--output", out, "--frames", "10", "--poly", "3", "--poly-sound", notes}, notes},
        {{"render", "--output", out, "--frames", "10", "--exact-tempo=1"}, "--exact-tempo"},
        {{"play", "--count-in", "12"}, "'--count-in' '12'"},
        {{"play", "--mute-bars", "1"}, "'--mute-bars' needs --play-bars"},
        // Only the JACK server has a transport to follow.
        {{"play", "--device", "Silent Output", "--jack-transport"}, "--jack-transport plays only on '[JACK] default'"},
        {{"render", "--output", out, "--frames", "10", "--jack-transport"}, "--jack-transport"},
        // The timebase master publishes on a JACK server only.
        {{"play", "--device", "Silent Output", "--jack-master"}, "--jack-master plays only on '[JACK] default'"},
        {{"render", "--output", out, "--frames", "10", "--jack-master"}, "--jack-master"},
        // MIDI out is a port of the JACK client, the stored device's (the default one here) or the named one.
        {{"play", "--device", "Silent Output", "--midi", "--seconds", "0"}, "--midi plays only on '[JACK] default'"},
        {{"play", "--midi", "--seconds", "0"}, "--midi plays only on '[JACK] default'"},
        {{"play", "--device", "Silent Output", "--midi-connect", "a:midi_in"}, "--midi-connect plays only on"},
        {{"play", "--midi-connect", ""}, "'--midi-connect'"},
        {{"render", "--output", out, "--frames", "10", "--midi"}, "--midi"},
        // The client's name and connections are the JACK client's too.
        {{"play", "--device", "Silent Output", "--jack-name", "click"}, "--jack-name plays only on '[JACK] default'"},
        {{"play", "--device", "Silent Output", "--jack-connect", "none"}, "--jack-connect plays only on"},
        // A preset keeps the practice options, not the exact tempo, which is a setting of its own.
        {{"preset", "save", "x", "--exact-tempo"}, "--exact-tempo"},
        {{"preset", "save", "x", "--count-in", "9"}, "'--count-in' '9'"},
    };
    // The checks in this loop are EXPECT, not ASSERT, so one failing row does not hide the results
    // of those after it.
    for (const auto& c : cases) {
        // The command line for the failure messages; without it a failure in the loop would not
        // tell which row it came from.
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        // Returns after the child has ended, so the file checks below see its final state. The
        // child's captured output lies in a temporary folder of CliProcess, not in dir, and does
        // not disturb the listing.
        const test::CliResult run = test::RunCli(c.args);
        // A child ended by a signal gives -1 and one that could not be executed gives 127, so
        // neither passes for a refusal.
        EXPECT_EQ(run.status, 2) << line << run.err;
        EXPECT_EQ(LineCount(run.err), 1) << line << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << line << run.err;
        // Nothing deletes the file between rows: if one run writes it, the later rows fail here as
        // well, and the first row reported is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(out)) << line;
        // The row that names the folder as its output must not have replaced it with a file; the
        // listing below compares names and would not notice the difference.
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << line;
        // Nothing else was left behind either: no temporary file beside the output.
        std::vector<std::string> names;
        // Not recursive: it sees the entries directly in dir, not what is inside the folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives its entries in no specified order, while the comparison of
        // vectors depends on it.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"folder", "notes.wav"})) << line;
    }
}

// Help must win over what is missing: "render --tempo 90 --help" has neither an output nor a
// length, which would be refused without --help, and still succeeds. Asked for after an action, as
// in "preset save x --help", it gives the usage of the whole command.
TEST(HelpTest, EachCommandExplainsItselfOnStandardOutput) {
    struct Case {
        std::vector<std::string> args;
        // The beginning of the expected standard output; what follows it is left open.
        std::string usage;
    } cases[] = {
        {{"--help"}, "Usage: tactivo-cli COMMAND"},
        {{"render", "--help"}, "Usage: tactivo-cli render"},
        {{"render", "--tempo", "90", "--help"}, "Usage: tactivo-cli render"},
        {{"play", "--help"}, "Usage: tactivo-cli play"},
        {{"sound-info", "--help"}, "Usage: tactivo-cli sound-info"},
        {{"devices", "--help"}, "Usage: tactivo-cli devices"},
        {{"preset", "--help"}, "Usage: tactivo-cli preset"},
        {{"preset", "save", "x", "--help"}, "Usage: tactivo-cli preset"},
        {{"scheme", "--help"}, "Usage: tactivo-cli scheme"},
        {{"library", "--help"}, "Usage: tactivo-cli library"},
        {{"library", "get", "--help"}, "Usage: tactivo-cli library"},
    };
    for (const auto& c : cases) {
        const test::CliResult run = test::RunCli(c.args);
        EXPECT_EQ(run.status, 0) << c.usage;
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a prefix test: usage text after some other output gives npos, not 0.
        EXPECT_EQ(run.out.rfind(c.usage, 0), 0u) << run.out;
        // Help that was asked for is a result, not an error, so standard error stays empty, the
        // reverse of the refusals above.
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
}

}  // namespace
}  // namespace tactivo
