/*
 * Builds the help text of each command as one string and returns it to the caller; nothing is
 * printed here and no state is kept between calls. UsageText is the one way in and picks the text
 * by command. Wording that depends on no limit or table is held in constants, while functions
 * assemble the passages that quote ranges, limits and names, so those follow the constants and
 * tables they are read from. Render and play join their own text with two shared parts, and preset
 * and scheme share their action and refusal lines. OptionLine lays out the assembled lines to
 * match the columns typed by hand in the constants.
 */
#include "cli/usage_text.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/text_limits.h"
#include "cli/command_line.h"
#include "cli/practice_options.h"
#include "engine/rhythm_tables.h"
#include "engine/usable_sound.h"

namespace tactivo::cli {
namespace {

// The descriptions start at column 14 here, two spaces after the longest command name, not at the
// column OptionLine uses. The list is typed by hand, so a new command needs a line here as well as
// a case in UsageText.
constexpr std::string_view kProgramUsage =
    "Usage: tactivo-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  render      write the click track to a 16-bit WAVE file\n"
    "  play        play the click track with a beat display in the terminal\n"
    "  sound-info  show what Tactivo makes of a sound file\n"
    "  devices     list the output devices\n"
    "  preset      list, save, change, apply or delete presets\n"
    "  scheme      list, save, change, apply or delete sound schemes\n"
    "  setlist     list, show, save or delete setlists\n"
    "  library     browse and download the sound library\n"
    "\n"
    "Run 'tactivo-cli COMMAND --help' for the options of a command,\n"
    "'tactivo-cli --version' for the version.\n";

// "  --tempo BPM          " and the help, in the columns of the usage texts.
std::string OptionLine(std::string_view option, std::string_view help) {
    // Counted from 0 and including the two leading spaces. The hand-typed option lists in the
    // constants below start their help at the same column, so changing this number alone would put
    // the two kinds of line out of step within one text.
    constexpr std::size_t kHelpColumn = 23;
    // The explicit conversion is needed because a string_view does not join a string with +.
    std::string line = "  " + std::string(option);
    // Pads to the help column but leaves at least one space after a long option. "--tempo BPM"
    // makes a line of 13 characters, which grows to 23; an option of 21 characters makes 23, so
    // the line grows to 24 and its help starts one column late. Since the new size is larger than
    // the old one, resize never cuts the option off.
    line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
    // Each call gives exactly one line with its newline. Nothing is wrapped, so a long help has to
    // be split by the caller.
    return line + std::string(help) + "\n";
}

// The middle part of the render and play texts. It relies on the text before it to end in an empty
// line, and ends without one itself.
std::string RunOptionsUsage() {
    std::string text = "Rhythm and sound options (each for this run only; nothing is stored):\n";
    text += OptionLine("--preset NAME", "the tempo, measure, subdivision and practice of a stored");
    // An empty option name gives 23 spaces, which makes this a continuation of the help above it.
    text += OptionLine("", "preset; the rhythm options given after it win over it, practice");
    text += OptionLine("", "options go on top of its practice");
    // The limits are read from the constants that also bound --ramp-to in the practice table, so
    // both ranges shown move together.
    text += OptionLine("--tempo BPM", "beats per minute, kept within " + std::to_string(kMinTempo) +
                                          ".." + std::to_string(kMaxTempo) + " (a warning says so)");
    // NameList is handed a count and the function that names an index, so the choices come from
    // the rhythm names themselves and a new measure shows up without an edit here.
    text += OptionLine("--measure NAME", NameList(kMeasureCount, MeasureName, " or "));
    text += OptionLine("--subdiv NAME", "clicks per beat: " + NameList(kSubdivisionCount, SubdivisionName, " or "));
    // The same table is walked twice so that the file options stand together and the level options
    // follow them, in the same order of sounds.
    for (const SoundOptionNames& sound : kSoundOptions) {
        text += OptionLine(std::string(sound.fileOption) + " FILE", sound.fileHelp);
    }
    for (const SoundOptionNames& sound : kSoundOptions) {
        text += OptionLine(std::string(sound.levelOption) + " DB",
                           std::string(sound.levelHelp) + " in whole decibels, " + LevelRangeText());
    }
    text += OptionLine("--resample", "resample each sound whose rate differs from the output's, so");
    text += OptionLine("", "that it keeps its pitch (otherwise the stored choice: a sound");
    text += OptionLine("", "plays frame for frame at the beat sound's rate)");
    // Plain sentences start at the left edge, so they bypass OptionLine and must bring their own
    // newlines.
    text += "A sound file must open and last more than 0 and less than " +
            std::to_string(kUsableSoundLimitMs) + " ms; another is refused.\n";
    return text + "Without an option the stored tempo, measure, subdivision, sounds and levels apply.\n";
}

// The last part of the render and play texts. Its leading newline supplies the empty line that
// RunOptionsUsage does not leave at its end.
std::string PracticeOptionsUsage() {
    std::string text = "\nPractice bars (render writes the count-in too, at the start of the file):\n";
    // One line for each entry of the table the parser reads too, in table order, so a new number
    // option is documented by adding it there. The allowed range is appended to the entry's help:
    // --mute-bars, for example, reads "(0: off), 0.." and then its upper limit. The entry's unit
    // is not printed here, so the help has to make clear what is counted.
    for (const PracticeNumberOption& option : kPracticeNumberOptions) {
        text += OptionLine(std::string(option.name) + " " + std::string(option.valueName),
                           std::string(option.help) + ", " + std::to_string(option.least) + ".." +
                               std::to_string(option.most));
    }
    // The remaining options are not in the number table, so their lines are written out and a
    // further one of this kind must be added by hand.
    text += OptionLine("--pattern MARKS", "the beats of a bar, 1 to " + std::to_string(kMaxPatternBeats) +
                                              " of X (accent), x (beat), . (silent)");
    text += OptionLine("", "in place of the measure's");
    text += OptionLine("--poly-sound FILE", "sound file for the second voice (default: the click's)");
    text += OptionLine("--poly-level DB", "level of the second voice in whole decibels, " + LevelRangeText());
    text += OptionLine("--exact-tempo", "clicks at their true times, rounded to the frame, in place of");
    text += OptionLine("", "whole-frame intervals (also the ExactTempo setting)");
    // These values are literals and do not follow the table, so a change to its ranges or defaults
    // means checking them. The first goes from 80 to 120 in eight steps of 5 bpm; its step and bar
    // count repeat the defaults named in the table. In the pattern Xx.X the four marks are the
    // beats of one bar: accents on 1 and 4, a plain beat on 2, silence on 3.
    text += "Examples:\n"
            "  +5 bpm every 4 bars from 80 to 120:  --tempo 80 --ramp-to 120 --ramp-step 5 --ramp-bars 4\n"
            "  2 bars on, 2 bars off:               --play-bars 2 --mute-bars 2\n"
            "  3 against 4:                         --measure 4 --poly 3\n"
            "  accent only beats 1 and 4:           --pattern Xx.X\n"
            "  swung eighths:                       --subdiv 2 --swing 66\n"
            "A value out of range exits with 2; nothing is written or played then.\n";
    return text;
}

// Columns are aligned by hand to match OptionLine, because the shared option lines follow
// directly. The empty line at the end separates this text from their heading and has to stay.
constexpr std::string_view kRenderUsage =
    "Usage: tactivo-cli render --output FILE (--frames N | --seconds S) [OPTIONS]\n"
    "       tactivo-cli render --output FILE --map FILE [--label NAME] [OPTIONS]\n"
    "\n"
    "Writes the click track as the sound output receives it, as 16-bit PCM WAVE.\n"
    "  --output FILE        the WAVE file to write (replaced only once it is complete);\n"
    "                       - for standard output\n"
    "  --frames N           length in frames\n"
    "  --seconds S          length in seconds (S x sample rate, rounded down)\n"
    "  --map FILE           a tempo map in klick's format; without --frames or --seconds the\n"
    "                       file holds the whole map and ends where the map ends\n"
    "  --label NAME         start the map at the entry of that label\n"
    "With a map the accent sound plays on X and the beat sound on x; --subdiv divides its\n"
    "beats and --count-in counts in; the other rhythm and practice options are refused.\n"
    "\n";

// Like the render text, this must end in an empty line before the shared options.
// "--fallback-device NAME" would run past the help column, so its help begins on the next line,
// while "--jack-connect PORTS" just fits with one space. Numbers such as the ticks a beat, the
// MIDI notes and the clock rate are typed in, so they have to be kept in step with the code that
// sends them.
constexpr std::string_view kPlayUsage =
    "Usage: tactivo-cli play [OPTIONS] [--device NAME] [--seconds S] [--jack-name NAME]\n"
    "                        [--jack-connect PORTS] [--jack-transport] [--jack-master]\n"
    "                        [--midi] [--midi-connect PORTS]\n"
    "\n"
    "Plays the click track. Keys (when standard input is a terminal): + and - change the tempo,\n"
    "t tapped in time sets it from the taps, space stops and starts, q quits. Ctrl+C also quits;\n"
    "Ctrl+Z and fg go on with the keys. The line is cut to the terminal's width.\n"
    "  --device NAME        an output device as 'tactivo-cli devices' lists it or as the\n"
    "                       Options window shows it, in any capitals (default: the device\n"
    "                       chosen in Tactivo); an unknown one exits with 2\n"
    "  --fallback-device NAME\n"
    "                       the device to play on, saying so, when that one cannot be\n"
    "                       opened (\"Silent Output\" on a machine without sound hardware)\n"
    "  --seconds S          stop after S seconds\n"
    "  --map FILE           play a tempo map in klick's format, to its end\n"
    "  --label NAME         start the map at the entry of that label\n"
    "  --setlist NAME       play a stored setlist; n or Page Down goes to the next entry, p or\n"
    "                       Page Up to the previous, at the start of the next bar heard\n"
    "  --entry K            start the setlist at its entry K (from 1)\n"
    "  --jack-name NAME     on [JACK] default: the client's name (default: the name chosen in\n"
    "                       Tactivo, else tactivo)\n"
    "  --jack-connect PORTS on [JACK] default: the ports to connect out_1, out_2, ... to, by full\n"
    "                       name separated by commas, or none (default: the physical playback\n"
    "                       ports); these JACK options exit with 2 on another device\n"
    "  --jack-transport     on [JACK] default: start and stop with the JACK transport and move\n"
    "                       with it: bar 1 at its frame 0 (no count-in), or the bars and tempo\n"
    "                       of its timebase master; the line says while it waits\n"
    "  --jack-master        on [JACK] default: be the transport's timebase master, telling every\n"
    "                       client the bar, beat (1920 ticks a beat), meter and tempo of the\n"
    "                       track, a map's included; the track follows the transport\n"
    "  --midi               on [JACK] default: also a MIDI port midi_out with a note on channel\n"
    "                       10 for every click (accent 76, beat 77, click 37, second voice 75,\n"
    "                       velocity from the sound's level) and MIDI clock, 24 a quarter note,\n"
    "                       with Start and Stop; on another device it exits with 2\n"
    "  --midi-connect PORTS on [JACK] default: the MIDI ports to connect midi_out to, by full\n"
    "                       name separated by commas, or none (default: the physical MIDI\n"
    "                       playback ports)\n"
    "The status line shows the bar heard (negative in the count-in), the tempo it plays and\n"
    "'muted' in a bar the gap trainer silences; with a map or setlist it names the entry\n"
    "playing (\"2/7 Blue Bossa · 132 bpm · bar 5\"). With a map --subdiv and --count-in apply,\n"
    "with a setlist --subdiv (to its maps); other rhythm and practice options are refused.\n"
    "\n";

// A function and not a constant because the limit is turned into text when it runs. Neighbouring
// literals are joined before any + is applied, so each + has the converted number or the growing
// string on one side.
std::string SoundInfoUsage() {
    return "Usage: tactivo-cli sound-info FILE\n"
           "\n"
           "Prints status, rate, channels, peak, length (frames), milliseconds and usable (1 when the\n"
           "file can serve as a metronome sound: it opens and lasts more than 0 and less than " +
           std::to_string(kUsableSoundLimitMs) + " ms).\n"
           "Then the rate the output takes with the stored sounds and device (output-rate) and why\n"
           "(output-rate-from: the beat sound's rate, or the output device's own rate when it takes\n"
           "no other); for a usable sound how it plays there (played: as recorded, resampled, or frame\n"
           "for frame) and the factor its pitch is raised by (pitch).\n";
}

// The lines shared by the preset and scheme usage texts.
std::string RecordActionsUsage(std::string_view kind, std::string_view listed, std::string_view leftOut) {
    // Only list, save and change are written here; the callers add apply, delete and the options.
    // For a preset, kind is "preset" and listed is "name, tempo, measure, subdivision", which
    // gives "name, tempo, measure, subdivision and record name": the order in which the preset
    // list prints its tab-separated fields, so the two must change together.
    std::string text;
    text += OptionLine("list", "one line per " + std::string(kind) + " in name order, split by tabs:");
    text += OptionLine("", std::string(listed) + " and record name");
    text += OptionLine("save", "stores a new " + std::string(kind) + " and prints its record name;");
    // leftOut describes save alone, where the kinds differ in what they start from. Change starts
    // from the stored record for both, so its sentence is fixed.
    text += OptionLine("", std::string(leftOut));
    text += OptionLine("change", "changes a stored " + std::string(kind) + " and prints its record name;");
    text += OptionLine("", "what is left out stays as it is");
    return text;
}

// The closing lines of the preset and scheme texts. The setlist text words its own refusal rule,
// so a change here does not reach it.
std::string RefusalUsage() {
    return "A NAME has up to " + std::to_string(kMaxTextChars) +
           " characters. A refused entry prints Tactivo's message and exits\n"
           "with 2; nothing is written then.\n";
}

// The synopsis abbreviates the practice options to PRACTICE, which the paragraph near the end
// explains by pointing to the help of play, so the list is not repeated here.
std::string PresetUsage() {
    std::string text =
        "Usage: tactivo-cli preset list\n"
        "       tactivo-cli preset save NAME [--tempo BPM] [--measure NAME] [--subdiv NAME] [PRACTICE]\n"
        "       tactivo-cli preset change OLD [--name NEW] [--tempo BPM] [--measure NAME] [--subdiv NAME]\n"
        "                                     [PRACTICE]\n"
        "       tactivo-cli preset apply NAME [PRACTICE]\n"
        "       tactivo-cli preset delete NAME\n"
        "\n"
        "The presets Tactivo keeps, found by name in any capitals of A-Z.\n";
    // "Current settings" matches what save starts from in the preset command: the stored tempo,
    // measure and subdivision.
    text += RecordActionsUsage("preset", "name, tempo, measure, subdivision",
                               "what is left out is taken from the current settings");
    text += OptionLine("apply", "makes the preset's rhythm the current settings (the next play");
    text += OptionLine("", "uses it) and its practice, or none, the desktop program's");
    text += OptionLine("delete", "deletes the preset");
    text += OptionLine("--name NEW", "the preset's new name");
    text += OptionLine("--tempo BPM", "beats per minute, " + std::to_string(kMinTempo) + ".." +
                                          std::to_string(kMaxTempo));
    text += OptionLine("--measure NAME", NameList(kMeasureCount, MeasureName, " or "));
    text += OptionLine("--subdiv NAME", "clicks per beat: " + NameList(kSubdivisionCount, SubdivisionName, " or "));
    // --exact-tempo is excepted because the text of play, to which this refers, lists it among the
    // practice options.
    text += "PRACTICE: the practice options of play but --exact-tempo (tactivo-cli play --help), kept\n"
            "with the preset; change and apply put them on top of the preset's practice.\n";
    return text + RefusalUsage();
}

std::string SchemeUsage() {
    std::string text =
        "Usage: tactivo-cli scheme list\n"
        "       tactivo-cli scheme save NAME [--accent FILE] [--beat FILE] [--click FILE]\n"
        "       tactivo-cli scheme change OLD [--name NEW] [--accent FILE] [--beat FILE] [--click FILE]\n"
        "       tactivo-cli scheme apply NAME\n"
        "       tactivo-cli scheme delete NAME\n"
        "\n"
        "The sound schemes Tactivo keeps, found by name in any capitals of A-Z.\n";
    // The last argument is about save only: with change, a sound left out keeps its stored file.
    text += RecordActionsUsage("scheme", "name, accent, beat and click file",
                               "a sound left out is the default sound");
    text += OptionLine("apply", "makes the scheme's three sounds the current sounds, default");
    text += OptionLine("", "ones included (the next play uses them)");
    text += OptionLine("delete", "deletes the scheme");
    text += OptionLine("--name NEW", "the scheme's new name");
    // Because change keeps whatever is left out, the empty FILE is how a scheme's sound is set
    // back to the default one.
    text += OptionLine("--accent FILE", "the accent sound; an empty FILE ('') is the default sound");
    text += OptionLine("--beat FILE", "the beat sound");
    text += OptionLine("--click FILE", "the subdivision click sound");
    text += "A sound file must be a WAVE file longer than 0 and shorter than " +
            std::to_string(kUsableSoundLimitMs) + " ms.\n";
    return text + RefusalUsage();
}

// Wholly fixed text, so the bar range of @N is a literal here and must be edited if the accepted
// range changes.
constexpr std::string_view kSetlistUsage =
    "Usage: tactivo-cli setlist list\n"
    "       tactivo-cli setlist show NAME\n"
    "       tactivo-cli setlist save NAME ENTRY...\n"
    "       tactivo-cli setlist delete NAME\n"
    "\n"
    "The setlists Tactivo keeps, found by name in any capitals of A-Z: songs in order, each a\n"
    "preset or a tempo map.\n"
    "  list                 one line per setlist in name order, split by tabs: name, number\n"
    "                       of entries and record name\n"
    "  show NAME            one line per entry: its number and the entry as save takes it,\n"
    "                       then 'missing' when its preset or map has gone\n"
    "  save NAME ENTRY...   stores the setlist (replacing the one of that name) and prints its\n"
    "                       record name\n"
    "  delete NAME          deletes the setlist\n"
    "An ENTRY is a preset's name or map:PATH (a tempo map file), optionally followed by @N (go\n"
    "on to the next entry after N bars, 1 to 9999) or @end (at the end of the map); without\n"
    "one, playing waits for the key. Example:\n"
    "  tactivo-cli setlist save Friday 'Blue Bossa@32' map:songs/intro.map@end Ballad\n"
    "An unknown preset, a map that cannot be read and a refused name print why and exit\n"
    "with 2; nothing is written then.\n";

constexpr std::string_view kDevicesUsage =
    "Usage: tactivo-cli devices\n"
    "\n"
    "Lists the output devices, the default first, in the form that --device takes.\n";

// The doubled backslash is an escape and prints as one, so the setting appears as
// SoundLibrary\BaseUrl.
constexpr std::string_view kLibraryUsage =
    "Usage: tactivo-cli library list [FOLDER] [--refresh] [--base-url URL]\n"
    "       tactivo-cli library get FOLDER NAME --output FILE [--base-url URL]\n"
    "\n"
    "Browses the sound library as the Sound Library window does, through the same cache.\n"
    "  list [FOLDER]        the folders (as NAME/) and then the sounds of FOLDER (default: the\n"
    "                       top of the library), one a line; a sound's line holds Name, Length,\n"
    "                       Size (MB), Composer, Publisher and Downloaded, separated by tabs\n"
    "  get FOLDER NAME      downloads a sound and writes it as a WAVE file\n"
    "  --refresh            list fetches FOLDER's index again, for sounds added since it was\n"
    "                       cached; downloaded sounds stay\n"
    "  --output FILE        where get writes the sound (replaced only once it is complete; a\n"
    "                       device or a FIFO is written as it is, - is standard output)\n"
    "  --base-url URL       the library to use, http://... or file:///... (default: the\n"
    "                       SoundLibrary\\BaseUrl setting, else the library installed with Tactivo)\n"
    "FOLDER is a path such as music/classic. A connection failure exits with 1; an unknown\n"
    "folder or sound exits with 2.\n";

}  // namespace

// Each command with its own text returns from its case. For render and play the order of the three
// parts matters, since the empty lines between them belong to the end of the first and the start
// of the last.
std::string UsageText(Command command) {
    switch (command) {
        case Command::kRender: return std::string(kRenderUsage) + RunOptionsUsage() + PracticeOptionsUsage();
        case Command::kPlay: return std::string(kPlayUsage) + RunOptionsUsage() + PracticeOptionsUsage();
        case Command::kSoundInfo: return SoundInfoUsage();
        case Command::kDevices: return std::string(kDevicesUsage);
        case Command::kPreset: return PresetUsage();
        case Command::kScheme: return SchemeUsage();
        case Command::kSetlist: return std::string(kSetlistUsage);
        case Command::kLibrary: return std::string(kLibraryUsage);
        // There is no default label, so a compiler that checks switches over enums can point out a
        // command added without a text.
        case Command::kNone: break;
    }
    // Reached for kNone, and for a value that matches no case, so the caller gets the list of
    // commands and not an empty string.
    return std::string(kProgramUsage);
}

}  // namespace tactivo::cli
