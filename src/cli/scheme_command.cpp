/*
 * Supplies the sound scheme side of the stored-record commands: listing, taking files from the
 * command line, storing and applying. RunScheme passes the function table kSchemes to
 * RunRecordCommand, the same runner that presets use. Typed paths are resolved and checked by
 * TakeFile before they enter a SoundFileSet, and failures are reported where they are found.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/text_limits.h"
#include "cli/cli_status.h"
#include "cli/commands.h"
#include "cli/list_field.h"
#include "cli/sound_refusal.h"
#include "cli/stored_records.h"
#include "engine/usable_sound.h"
#include "presets/current_sounds.h"
#include "presets/record_names.h"
#include "presets/sound_scheme_record.h"
#include "presets/sound_scheme_rules.h"
#include "settings/data_folder.h"
#include "settings/record_file.h"
#include "base/text_encoding.h"

namespace tactivo::cli {
namespace {

namespace fs = std::filesystem;

int List() {
    for (const SoundSchemeSummary& scheme : ListSoundSchemes()) {
        std::printf("%s\t%s\t%s\t%s\t%s\n", ListField(scheme.name).c_str(),
                    ListField(scheme.files.accent).c_str(), ListField(scheme.files.beat).c_str(),
                    ListField(scheme.files.click).c_str(), ListField(scheme.recordName).c_str());
    }
    return kExitOk;
}

// A file given on the command line, as the scheme keeps it: its full path, checked like a file
// chosen with Browse. An empty one stands for the default sound. False when refused (and said).
bool TakeFile(const std::optional<std::string>& given, const char* option, std::u16string& file) {
    // An option left out keeps the file already in the set, whereas an empty one clears it.
    if (!given) return true;
    if (given->empty()) {
        file.clear();
        return true;
    }
    std::error_code error;
    // A full path keeps the scheme independent of the working directory. Normalising works on the
    // text alone: a/../b.wav typed in /tmp becomes /tmp/b.wav, and symbolic links are not
    // resolved.
    const fs::path path = fs::absolute(fs::path(*given), error).lexically_normal();
    const std::u16string full = Utf16FromPath(path);
    if (error || full.size() > kMaxTextChars) {
        Report(kExitBadInput, std::string(option) + " '" + *given + "': the full path is longer than " +
                                  std::to_string(kMaxTextChars) + " characters");
        return false;
    }
    if (const SoundCheck check = CheckSound(full); !check.usable) {
        RefuseSound(option, *given, check);
        return false;
    }
    // Assigned only after both checks, so a refusal leaves the previous file in place.
    file = full;
    return true;
}

bool TakeFiles(const RecordCommand& command, SoundFileSet& files) {
    // The first refusal ends the chain, so one message is printed. Files accepted before it are
    // already in the set, which is therefore not to be stored after a false result.
    return TakeFile(command.accentFile, "--accent", files.accent) &&
           TakeFile(command.beatFile, "--beat", files.beat) &&
           TakeFile(command.clickFile, "--click", files.click);
}

int Store(std::u16string_view oldName, std::u16string_view name, const SoundFileSet& files) {
    return ReportSaved(SaveSoundScheme(oldName, name, files), "sound scheme", SoundSchemeFolder());
}

// Fills the place where presets supply the stored rhythm: a scheme has three empty names there,
// each standing for the default sound.
SoundFileSet NoFiles() { return {}; }

int Apply(const RecordCommand& command, const std::u16string& recordName) {
    switch (ApplySoundScheme(recordName)) {
        case SchemeApplied::kApplied: return kExitOk;
        case SchemeApplied::kUnreadable:
            return Report(kExitFailed, "could not read the sound scheme '" + command.name + "'");
        // Only this case goes on to the message below, which takes its reason from errno.
        case SchemeApplied::kNotWritten: break;
    }
    // errno is read before the message is put together, since the calls that build the path and
    // text may overwrite it.
    const std::string reason = std::strerror(errno);
    return Report(kExitFailed, "could not store the sound scheme '" + command.name + "' as the current sounds in '" +
                                   (DataSubfolder(kMiscFolder) / "Options.dat").string() + "': " + reason);
}

// The entries go by position, in the same order as those of kPresets.
constexpr StoredRecordKind<SoundFileSet> kSchemes{
    "scheme", List, SchemeRecordNamed, DeleteSchemeNamed, SoundSchemeFolder, ReadSchemeFiles,
    NoFiles, TakeFiles, Store, Apply};

}  // namespace

int RunScheme(const CommandLine& line) { return RunRecordCommand(kSchemes, line.record); }

}  // namespace tactivo::cli
