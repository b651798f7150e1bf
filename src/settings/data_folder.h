#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tactivo {

// Folder names below the data folder.
inline constexpr std::u16string_view kMetronomeFolder = u"metronome";  // the default sounds
inline constexpr std::u16string_view kUserPresetFolder = u"UserPreset";
inline constexpr std::u16string_view kSoundSchemeFolder = u"SoundScheme";
inline constexpr std::u16string_view kSetlistFolder = u"Setlist";
inline constexpr std::u16string_view kMiscFolder = u"Misc";
// The record in kMiscFolder holding the user's current sounds.
inline constexpr std::u16string_view kOptionsRecord = u"Options";

// The program's shared data folder: $TACTIVO_DATA_DIR, else
// $XDG_DATA_HOME/Orvalle Software/Tactivo (XDG_DATA_HOME defaulting to ~/.local/share).
// Created with its parents when missing. The path is returned even if creating it failed.
std::filesystem::path DataFolder();

// A named folder inside the data folder, created when missing. Looking up kMetronomeFolder also
// copies in any default sound that is missing there.
std::filesystem::path DataSubfolder(std::u16string_view name);

// Why the data folder's kMetronomeFolder may lack a default sound: the first failure of creating
// the folder or of copying a sound into it (a full disk, a folder that cannot be written), as
// one sentence; empty when nothing failed. Tries again to put each one there.
std::string DefaultSoundsTrouble();

// The user's application data: $XDG_DATA_HOME (not created).
std::filesystem::path UserAppDataFolder();

// The user's documents: XDG_DOCUMENTS_DIR from user-dirs.dirs, else $HOME (not created).
std::filesystem::path SharedDocumentsFolder();

}  // namespace tactivo
