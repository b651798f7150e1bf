#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/practice_options.h"
#include "engine/rhythm_state.h"

namespace tactivo::cli {

enum class Command { kNone, kRender, kPlay, kSoundInfo, kDevices, kPreset, kScheme, kSetlist, kLibrary };

// What "preset" and "scheme" do: the word after the command.
enum class RecordAction { kNone, kList, kSave, kChange, kApply, kDelete };

// A non-negative decimal number of seconds, kept exact so that S x rate rounds down truly.
struct Seconds {
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;     // digits after the point, as an integer
    std::uint64_t fractionScale = 1;  // 10 ^ number of those digits
    std::string text;                 // as typed, for messages

    // floor(seconds x rate); saturates instead of overflowing.
    std::uint64_t FramesAt(std::int32_t rateHz) const;
    std::uint64_t Milliseconds() const { return FramesAt(1000); }
};

// --accent FILE and --accent-level DB, and the same for the beat and the click.
struct SoundOption {
    std::optional<std::string> file;
    std::optional<std::int32_t> levelDb;  // within kMinSoundLevelDb..kMaxSoundLevelDb
};

// The options of each sound, in the order the engine loads the sounds.
struct SoundOptionNames {
    SoundSlot slot;
    std::string_view fileOption;
    std::string_view levelOption;
    std::string_view fileHelp;
    std::string_view levelHelp;
};

inline constexpr SoundOptionNames kSoundOptions[] = {
    {SoundSlot::kAccent, "--accent", "--accent-level", "sound file for the accent", "level of the accent"},
    {SoundSlot::kBeat, "--beat", "--beat-level", "sound file for the beat", "level of the beat"},
    {SoundSlot::kClick, "--click", "--click-level", "sound file for the subdivision click",
     "level of the click"},
};

// Rhythm and sound options, each applied on top of the attached engine for this run only.
struct RunOptions {
    // --preset NAME: the preset's rhythm and practice first; rhythm options given before it
    // are replaced, practice options go on top of its practice.
    std::optional<std::string> presetName;
    std::optional<std::int32_t> tempoBpm;
    std::optional<std::string> measureName;
    std::optional<std::string> subdivisionName;
    std::array<SoundOption, 3> sounds;  // by SoundSlot
    PracticeRequest practice;
    // --resample: sounds at another rate are resampled to the output's; nothing: the stored choice.
    std::optional<bool> resample;

    SoundOption& Sound(SoundSlot slot) { return sounds[static_cast<std::size_t>(slot)]; }
    const SoundOption& Sound(SoundSlot slot) const { return sounds[static_cast<std::size_t>(slot)]; }
};

// tactivo-cli library list [FOLDER] [--refresh] | get FOLDER NAME --output FILE, with
// --base-url URL.
struct LibraryRequest {
    enum class Action { kNone, kList, kGet };
    Action action = Action::kNone;
    std::string folder;  // "" for the top of the library
    std::string name;    // get
    std::optional<std::string> baseUrl;
    bool refresh = false;  // list --refresh
};

// The action of "preset" or "scheme", with its NAME (OLD for change) and options.
struct RecordCommand {
    RecordAction action = RecordAction::kNone;
    std::string name;
    std::optional<std::string> newName;          // change --name
    std::optional<std::string> tempoText;        // preset --tempo, as typed
    std::optional<std::string> measureName;      // preset --measure
    std::optional<std::string> subdivisionName;  // preset --subdiv
    std::optional<std::string> accentFile;       // scheme --accent; empty: the default sound
    std::optional<std::string> beatFile;         // scheme --beat
    std::optional<std::string> clickFile;        // scheme --click
    PracticeRequest practice;                    // preset save, change and apply: as for play
};

// tactivo-cli setlist list | show NAME | save NAME ENTRY... | delete NAME.
struct SetlistRequest {
    enum class Action { kNone, kList, kShow, kSave, kDelete };
    Action action = Action::kNone;
    std::string name;
    std::vector<std::string> entries;  // save: as typed
};

// --map FILE [--label NAME] for render and play, --setlist NAME [--entry K] for play: a song
// plays instead of the rhythm.
struct SongRequest {
    std::optional<std::string> mapPath;
    std::optional<std::string> label;
    std::optional<std::string> setlistName;
    std::optional<std::int32_t> entry;  // from 1

    bool Any() const { return mapPath || setlistName; }
};

struct CommandLine {
    Command command = Command::kNone;
    bool help = false;  // --help: of the command, or of the program when there is none
    bool version = false;  // --version
    RunOptions run;
    SongRequest song;                       // render, play
    std::string outputPath;                 // render
    std::optional<std::uint64_t> frames;    // render
    std::optional<Seconds> seconds;         // render, play
    std::optional<std::string> deviceName;  // play
    std::optional<std::string> fallbackDeviceName;  // play: when deviceName cannot be opened
    std::optional<std::string> jackName;    // play
    std::optional<std::string> jackConnect;  // play
    bool jackTransport = false;              // play
    bool jackMaster = false;                 // play: the JACK timebase master
    bool midi = false;                       // play: --midi
    std::optional<std::string> midiConnect;  // play
    std::string soundFile;                  // sound-info
    RecordCommand record;                   // preset, scheme
    SetlistRequest setlist;                 // setlist
    LibraryRequest library;                 // library
};

// Either a command line or the one-line message that says what was wrong with it.
struct ParseResult {
    CommandLine line;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// "-36..+12": the range of the sound levels.
std::string LevelRangeText();

// Every name of a table, for a person: "None, 2, 3" and the last after lastSeparator (", " or
// " or ").
std::string NameList(std::int32_t count, std::u16string_view (*nameOf)(std::int32_t),
                     std::string_view lastSeparator);

// "render", "play", ...: the word the user types.
const char* CommandName(Command command);

}  // namespace tactivo::cli
