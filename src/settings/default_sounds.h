#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tactivo {

// The default sounds come with the program; the data folder's "metronome" folder gets a copy of
// each one missing there, so that a user may replace them without touching the installation.

// Where the program's own copies are, best first: the build tree's when this program runs from
// its build tree, then the installation next to the program, then the configured installation.
std::vector<std::filesystem::path> DefaultSoundSources();

// The same places for any folder of the program's shared data ("metronome", "library").
std::vector<std::filesystem::path> ProgramShareFolders(const std::string& folder);

// Copies each "*.wav" that target lacks from the first source that has it, and returns the
// first failure as one sentence naming the file and its cause (empty when none failed).
// A file is copied under a temporary name and moved into place, so no copy is ever seen half
// written, a failed one leaves nothing behind and a file already there is never replaced.
std::string CopyMissingDefaultSounds(const std::vector<std::filesystem::path>& sources,
                                     const std::filesystem::path& target);

}  // namespace tactivo
