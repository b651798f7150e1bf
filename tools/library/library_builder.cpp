/*
 * Builds a library in two passes. A planning pass walks the source tree, checks the sounds and the
 * rows of sounds.csv, and collects problems instead of stopping at the first; the writing pass
 * runs only when that list is empty. The plan is a flat list of folders with parents before their
 * children, so the writer can take the entries one after another. Files go into a hidden folder
 * beside the destination, which is renamed into place at the end. The planner's problems are moved
 * into the report, and the later steps append to that same list by reference.
 */
#include "library_builder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "base/ascii_case.h"
#include "base/control_character.h"
#include "base/replacing_file.h"
#include "engine/usable_sound.h"
#include "preview_encoder.h"
#include "base/text_encoding.h"
#include "base/unique_fd.h"
#include "soundlibrary/index_file.h"
#include "soundlibrary/library_names.h"
#include "soundlibrary/scrambled_file.h"

namespace tactivo::library_tool {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSoundsCsv = "sounds.csv";
constexpr std::string_view kIndexFile = "index.csv";
constexpr std::string_view kPreviewPrefix = "preview_";
constexpr std::string_view kLineEnd = "\r\n";

// A sound that passed the checks of PlanSound. Composer and publisher stay empty unless a row of
// sounds.csv names the sound; length and rate are kept for the index line.
struct PlannedSound {
    fs::path wav;
    std::string name;
    std::string composer;
    std::string publisher;
    std::int32_t lengthFrames = 0;
    std::int32_t rateHz = 0;
};

struct PlannedFolder {
    std::string path;  // "" for the root, else "music/classic"
    std::vector<std::string> children;
    std::vector<PlannedSound> sounds;
};

// Decodes the text first, so that the test sees whole characters and not the single bytes of a
// UTF-8 sequence.
bool HasControl(std::string_view text) {
    const std::u16string characters = Utf16FromUtf8(text);
    return std::any_of(characters.begin(), characters.end(), IsControlCharacter);
}

// Splits at commas with no quoting: "Claves,,X" gives "Claves", "" and "X". Even an empty line
// yields one empty field, so callers may use fields[0] unchecked.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    while (true) {
        const std::size_t comma = line.find(',');
        fields.emplace_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

class Planner {
public:
    explicit Planner(fs::path source) : source_(std::move(source)) {}

    // Call once, and before Problems(): the folder list is moved out on return. The plan is fit
    // for writing only if no problem was recorded.
    std::vector<PlannedFolder> Plan() {
        std::error_code error;
        if (!fs::is_directory(source_, error)) {
            Problem(source_, "is not a folder");
            return {};
        }
        Scan(source_, "", 0);
        std::size_t sounds = 0;
        for (const PlannedFolder& folder : folders_) sounds += folder.sounds.size();
        // Refused sounds also leave the count at zero, so this is reported only when nothing else
        // explains the missing sounds.
        if (problems_.empty() && sounds == 0) Problem(source_, "holds no sounds (*.wav in folders)");
        return std::move(folders_);
    }

    std::vector<std::string>& Problems() { return problems_; }

private:
    void Problem(const fs::path& place, const std::string& reason) {
        problems_.push_back(place.string() + ": " + reason);
    }

    // Plans dir and then its subfolders, depth first. path is the same place relative to the
    // library root, joined with "/"; depth is 0 for the root.
    void Scan(const fs::path& dir, const std::string& path, std::size_t depth) {
        std::vector<fs::path> subfolders;
        std::vector<fs::path> waves;
        std::optional<fs::path> csv;
        std::error_code error;
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            const fs::path& entry = it->path();
            const std::string file = entry.filename().string();
            if (file.starts_with(".")) continue;
            // Folders are recognised before names are looked at, so a folder called "x.wav" is
            // scanned as a folder.
            if (it->is_directory(error)) {
                subfolders.push_back(entry);
            } else if (file == kSoundsCsv) {
                csv = entry;
            } else if (EqualsIgnoringAsciiCase(entry.extension().string(), ".wav")) {
                waves.push_back(entry);
            }
        }
        if (error) Problem(dir, "cannot be read (" + error.message() + ")");
        // Directory iteration has no defined order; sorting makes the index come out the same from
        // run to run.
        std::sort(subfolders.begin(), subfolders.end());
        // By sound name, so that "Claves" comes before "Claves Soft".
        std::sort(waves.begin(), waves.end(),
                  [](const fs::path& a, const fs::path& b) { return a.stem() < b.stem(); });

        // Keep the index, not a reference: the recursive Scan calls below append to folders_,
        // which may move its elements.
        const std::size_t self = folders_.size();
        folders_.push_back(PlannedFolder{path, {}, {}});
        if (depth == 0 && !waves.empty()) {
            Problem(waves.front(), "sounds belong in a folder, not at the top of the library");
        } else {
            for (const fs::path& wav : waves) PlanSound(wav, folders_[self]);
            // Must follow PlanSound, as rows are matched against the sounds already planned. A
            // refused sound is not among them, so its row is reported as well.
            if (csv) ReadSoundsCsv(*csv, folders_[self]);
        }
        for (const fs::path& sub : subfolders) {
            const std::string name = sub.filename().string();
            if (!IsSafeLibraryName(Utf16FromUtf8(name))) {
                Problem(sub, "cannot be a folder name in a library");
                continue;
            }
            if (depth + 1 > kMaxFolderDepth) {
                Problem(sub, "is too deep: folders go at most three levels deep");
                continue;
            }
            // Recorded only after both checks, so that each child named in an index also gets its
            // own entry in the plan.
            folders_[self].children.push_back(name);
            Scan(sub, path.empty() ? name : path + "/" + name, depth + 1);
        }
    }

    void PlanSound(const fs::path& wav, PlannedFolder& folder) {
        const std::string name = wav.stem().string();
        const std::u16string name16 = Utf16FromUtf8(name);
        // Commas are refused as well because the index separates its fields with them and has no
        // quoting.
        if (!IsSafeLibraryName(name16) || name.find(',') != std::string::npos) {
            Problem(wav, "its name cannot be a sound name (no commas or control characters)");
            return;
        }
        // The preview of "x" is written as "preview_x.vq", which is also the file that a sound
        // called "preview_x" would need.
        if (name.starts_with(kPreviewPrefix)) {
            Problem(wav, "a sound name cannot begin with \"preview_\", which names previews");
            return;
        }
        // Asks the index parser itself whether a line starting out as this bare name would be
        // taken for a folder entry.
        if (ParseIndexLine(name16).kind == IndexEntry::Kind::kFolder) {
            Problem(wav, "a sound cannot be named \"index\", which names folder indexes");
            return;
        }
        const SoundCheck check = CheckSound(Utf16FromPath(wav));
        if (check.source->Status() != kSourceUsable) {
            Problem(wav, "cannot be read as a sound (status " +
                             std::to_string(static_cast<int>(check.source->Status())) + ")");
            return;
        }
        // An unusable sound is either empty or too long; the frame count decides which of the two
        // reasons is given.
        if (!check.usable) {
            Problem(wav, check.lengthFrames <= 0
                             ? std::string("is empty")
                             : "lasts " + std::to_string(check.milliseconds) +
                                   " ms; a metronome sound must be shorter than " +
                                   std::to_string(kUsableSoundLimitMs) + " ms");
            return;
        }
        folder.sounds.push_back(
            PlannedSound{wav, name, "", "", check.lengthFrames, check.source->SampleRate()});
    }

    // Fills in composer and publisher for sounds already in folder. A bad row is reported with its
    // line number and skipped, and reading goes on, so one run shows the faults of several rows.
    void ReadSoundsCsv(const fs::path& csv, PlannedFolder& folder) {
        std::ifstream in(csv, std::ios::binary);
        std::string line;
        std::map<std::string, int> seen;
        for (int number = 1; std::getline(in, line); ++number) {
            // The file is read in binary mode, so a line ending in CR LF still carries its CR
            // here.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const std::string place = csv.string() + " line " + std::to_string(number);
            const std::vector<std::string> fields = SplitFields(line);
            // Only the first line can be a heading; further down, "Name" is looked up like any
            // other sound.
            if (number == 1 && EqualsIgnoringAsciiCase(fields[0], "Name")) continue;
            if (fields.size() > 3) {
                problems_.push_back(place + ": more than Name, Composer and Publisher (a field "
                                            "cannot hold a comma)");
                continue;
            }
            if (HasControl(line)) {
                problems_.push_back(place + ": holds a control character");
                continue;
            }
            // The match is exact, including case. The iterator points into folder.sounds, so the
            // assignments below change the plan itself.
            const auto sound = std::find_if(folder.sounds.begin(), folder.sounds.end(),
                                            [&](const PlannedSound& s) { return s.name == fields[0]; });
            if (sound == folder.sounds.end()) {
                problems_.push_back(place + ": names no sound of this folder (\"" + fields[0] + "\")");
                continue;
            }
            // The count is 0 for a sound's first row, which is kept; each later row for it is
            // reported and changes nothing.
            if (seen[fields[0]]++ > 0) {
                problems_.push_back(place + ": names \"" + fields[0] + "\" a second time");
                continue;
            }
            sound->composer = fields.size() > 1 ? fields[1] : "";
            sound->publisher = fields.size() > 2 ? fields[2] : "";
        }
        if (in.bad()) Problem(csv, "cannot be read");
    }

    fs::path source_;
    std::vector<PlannedFolder> folders_;
    std::vector<std::string> problems_;
};

bool WriteTextFile(const fs::path& path, const std::string& text) {
    ReplacingFile file(path);
    return file.Open() && file.Write(text) && file.Commit();
}

// Names a hidden temporary in the same directory as output, so that a rename between the two stays
// on one file system. With process id 42, "/srv/lib" and "old" give "/srv/.lib.old-42". output
// must not end in a separator, or its file name would be empty.
fs::path SiblingName(const fs::path& output, const std::string& what) {
    return output.parent_path() /
           ("." + output.filename().string() + "." + what + "-" + std::to_string(::getpid()));
}

// Writes planned folders below root. On failure it adds the reason to the caller's list and
// returns false, leaving finished files behind for BuildLibrary to remove. The list must outlive
// the writer.
class Writer {
public:
    Writer(const fs::path& root, std::uint8_t scrambleByte, std::vector<std::string>& problems)
        : root_(root), scrambleByte_(scrambleByte), problems_(problems) {}

    bool Write(const PlannedFolder& folder) {
        const fs::path dir = folder.path.empty() ? root_ : root_ / folder.path;
        std::error_code error;
        // The error is not examined here: a folder that could not be made shows up as a failed
        // write of the first file in it.
        fs::create_directories(dir, error);
        std::string index;
        for (const std::string& child : folder.children) {
            index += child + "/" + std::string(kIndexFile) + std::string(kLineEnd);
        }
        for (const PlannedSound& sound : folder.sounds) {
            const fs::path vq = dir / (sound.name + ".vq");
            if (!ScrambleFile(sound.wav, vq, scrambleByte_)) return Fail(vq, "cannot be written");
            if (!WritePreview(sound, dir)) return false;
            // Reads the size of the scrambled file, so ScrambleFile must have run. 4410 frames at
            // 44100 Hz with no composer or publisher give "Claves,0:00.1,0.1,,"; the empty fields
            // keep their commas.
            std::string line = sound.name + "," + FormatLength(sound.lengthFrames, sound.rateHz) +
                               "," + FormatSizeMb(fs::file_size(vq, error)) + "," +
                               sound.composer + "," + sound.publisher;
            // Counted in UTF-16 units and without the line end; a byte count would come out higher
            // for names beyond ASCII.
            if (Utf16FromUtf8(line).size() > kIndexTextMaxChars) {
                return Fail(sound.wav, "its index line (name, composer and publisher) is longer "
                                       "than " + std::to_string(kIndexTextMaxChars) + " characters");
            }
            index += line + std::string(kLineEnd);
        }
        const fs::path indexPath = dir / std::string(kIndexFile);
        return WriteTextFile(indexPath, index) || Fail(indexPath, "cannot be written");
    }

private:
    bool Fail(const fs::path& place, const std::string& reason) {
        problems_.push_back(place.string() + ": " + reason);
        return false;
    }

    // Encodes to a temporary MP3 and scrambles that into the published file. The sound is opened
    // again because the plan keeps only its path.
    bool WritePreview(const PlannedSound& sound, const fs::path& dir) {
        const fs::path mp3 = SiblingName(dir / (sound.name + ".mp3"), "preview");
        const fs::path vq = dir / (std::string(kPreviewPrefix) + sound.name + ".vq");
        SourceRef source = CheckSound(Utf16FromPath(sound.wav)).source;
        std::string error;
        const bool encoded = EncodePreview(*source, mp3, error);
        const bool scrambled = encoded && ScrambleFile(mp3, vq, scrambleByte_);
        std::error_code ignored;
        // Removed before the results are looked at, so that it goes on failure too. A leftover
        // would be published, and IsLibraryFolder would then refuse to have the library replaced.
        fs::remove(mp3, ignored);
        if (!encoded) return Fail(sound.wav, error);
        return scrambled || Fail(vq, "cannot be written");
    }

    fs::path root_;
    std::uint8_t scrambleByte_;
    std::vector<std::string>& problems_;
};

// A folder as the user typed it, made absolute and without a trailing separator, so that its
// name is its last component ("my-library/" is "my-library").
fs::path FolderPath(const fs::path& typed) {
    std::error_code error;
    // Normalising turns "lib/." into "lib/", whose last component is empty; the loop then steps up
    // to "lib". It stops at "/", which has no relative part.
    fs::path path = fs::absolute(typed, error).lexically_normal();
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

// The outermost folder of path that does not exist yet; empty when path exists.
fs::path FirstMissingFolder(const fs::path& path) {
    std::error_code error;
    fs::path missing;
    // Walks upwards and remembers the last missing folder seen. With only /srv present, /srv/a/b
    // gives /srv/a.
    for (fs::path at = path; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing = at;
        // The root is its own parent, so without this the walk would not end there.
        if (at == at.parent_path()) break;
    }
    return missing;
}

// Puts the finished build in OUTPUT's place, moving an older library out of the way first.
bool ReplaceOutput(const fs::path& built, const fs::path& output, std::vector<std::string>& problems) {
    std::error_code error;
    const fs::path old = SiblingName(output, "old");
    const bool hadOutput = fs::exists(output, error);
    if (hadOutput) {
        // A rename cannot replace a folder that has contents, so the old library must step aside
        // first.
        fs::rename(output, old, error);
        if (error) {
            problems.push_back(output.string() + ": cannot be replaced (" + error.message() + ")");
            return false;
        }
    }
    fs::rename(built, output, error);
    if (error) {
        problems.push_back(output.string() + ": cannot be written (" + error.message() + ")");
        // Puts the old library back. The message above is already composed, so error can be
        // reused.
        if (hadOutput) fs::rename(old, output, error);
        return false;
    }
    if (hadOutput) fs::remove_all(old, error);
    return true;
}

// Whether a folder holds nothing but what a build writes (index files and scrambled sounds,
// in folders), so that replacing it loses nothing of the user's. Temporary files of a build
// that was killed count too.
bool IsLibraryFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_regular_file(folder / std::string(kIndexFile), error)) return false;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Does not follow links: a symbolic link is neither a folder nor a regular file here, so a
        // tree holding one is not taken for a library.
        const fs::file_status status = it->symlink_status(error);
        if (error) return false;
        if (fs::is_directory(status)) continue;
        const std::string name = it->path().filename().string();
        const bool built = name == kIndexFile || it->path().extension() == ".vq" ||
                           (name.starts_with(".") && name.find(".part-") != std::string::npos);
        if (!fs::is_regular_file(status) || !built) return false;
    }
    // An error also ends the loop; a tree that could not be read to its end must not count as a
    // library.
    return !error;
}

}  // namespace

std::string FormatLength(std::int64_t frames, std::int32_t rateHz) {
    if (rateHz <= 0 || frames <= 0) return "0:00.0";
    // Adding half the rate rounds to nearest: 11000 frames at 44100 Hz are 132050 / 44100, so 2
    // tenths and "0:00.2". 100 frames come to 0 and are raised to 1.
    const std::int64_t tenths = std::max<std::int64_t>(1, (frames * 10 + rateHz / 2) / rateHz);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

std::string FormatSizeMb(std::uint64_t bytes) {
    constexpr std::uint64_t kBytesPerMb = 1048576;
    // Rounds up: 1572864 bytes are exactly "1.5", one byte more is "1.6", and a single byte is
    // "0.1". Zero bytes still give "0.0".
    const std::uint64_t tenths = (bytes * 10 + kBytesPerMb - 1) / kBytesPerMb;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

BuildReport BuildLibrary(const BuildOptions& options) {
    BuildReport report;
    std::error_code error;
    const fs::path output = FolderPath(options.output);
    // Checked before planning, which opens every candidate sound. An empty folder may be replaced.
    if (fs::exists(output, error) &&
        (!fs::is_directory(output, error) ||
         (!fs::is_empty(output, error) && !IsLibraryFolder(output)))) {
        report.problems.push_back(output.string() +
                                  ": exists and is not a library; it is left as it is");
        return report;
    }
    Planner planner(FolderPath(options.source));
    const std::vector<PlannedFolder> folders = planner.Plan();
    report.problems = std::move(planner.Problems());
    if (!report.problems.empty()) return report;

    const fs::path building = SiblingName(output, "building");
    // Folders made on the way to OUTPUT go again with a failed build.
    const fs::path firstMade = FirstMissingFolder(output.parent_path());
    fs::remove_all(building, error);
    fs::create_directories(building, error);
    Writer writer(building, options.scrambleByte, report.problems);
    bool written = !error;
    if (error) report.problems.push_back(building.string() + ": cannot be made (" + error.message() + ")");
    for (const PlannedFolder& folder : folders) {
        if (!written) break;
        // Sounds and folders are counted even for a folder that fails, so the totals mean
        // something only when problems is empty.
        written = writer.Write(folder);
        report.sounds += static_cast<int>(folder.sounds.size());
        report.folders += folder.path.empty() ? 0 : 1;
    }
    if (!written || !ReplaceOutput(building, output, report.problems)) {
        // The build folder lies inside firstMade when there is one, so removing that takes both
        // away.
        fs::remove_all(firstMade.empty() ? building : firstMade, error);
    }
    return report;
}

}  // namespace tactivo::library_tool
