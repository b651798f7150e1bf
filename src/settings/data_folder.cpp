/*
 * Finds the program's folders from the environment and the XDG settings, and creates those that
 * belong to the program. DataSubfolder builds on DataFolder, so asking for a subfolder creates the
 * folders above it too, and each lookup of the sounds folder fills in missing sounds. These
 * lookups drop errors and return the path anyway; DefaultSoundsTrouble repeats the same steps to
 * report what failed.
 */
#include "settings/data_folder.h"

#include <fstream>
#include <string>
#include <system_error>

#include "base/text_encoding.h"
#include "settings/default_sounds.h"
#include "settings/xdg_folders.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

// Folders are made with the user's umask; nothing here is ever made writable for everyone.
void EnsureFolder(const fs::path& folder) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

// A value of user-dirs.dirs: "$HOME/Documents" or an absolute path, in double quotes.
fs::path UserDirsValue(std::string value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    value = value.substr(1, value.size() - 2);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        unescaped += value[i];
    }
    const std::string home = "$HOME";
    if (unescaped.starts_with(home) &&
        (unescaped.size() == home.size() || unescaped[home.size()] == '/')) {
        // The slash is skipped too, because appending an absolute path would discard the home
        // folder: "$HOME/Music" is cut at 6 and leaves "Music". For "$HOME" alone the minimum
        // keeps the cut at 5, since substr throws beyond the end.
        return HomeFolder() / unescaped.substr(std::min(unescaped.size(), home.size() + 1));
    }
    return fs::path(unescaped).is_absolute() ? fs::path(unescaped) : fs::path();
}

}  // namespace

fs::path DataFolder() {
    fs::path folder = EnvironmentFolder("TACTIVO_DATA_DIR");
    if (folder.empty()) folder = XdgDataHome() / "Orvalle Software" / "Tactivo";
    EnsureFolder(folder);
    return folder;
}

fs::path DataSubfolder(std::u16string_view name) {
    const fs::path folder = DataFolder() / PathFromUtf16(name);
    EnsureFolder(folder);
    if (name == kMetronomeFolder) CopyMissingDefaultSounds(DefaultSoundSources(), folder);
    return folder;
}

std::string DefaultSoundsTrouble() {
    const fs::path folder = DataFolder() / PathFromUtf16(kMetronomeFolder);
    std::error_code error;
    // Not left to DataSubfolder, which would hide the error. A folder that already exists is no
    // error.
    fs::create_directories(folder, error);
    if (error) return "cannot create the folder '" + folder.string() + "': " + error.message();
    return CopyMissingDefaultSounds(DefaultSoundSources(), folder);
}

fs::path UserAppDataFolder() {
    return XdgDataHome();
}

fs::path SharedDocumentsFolder() {
    std::ifstream dirs(XdgConfigHome() / "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(key)) continue;
        // An unusable value does not end the search; a later line with the same key may still
        // serve.
        const fs::path documents = UserDirsValue(line.substr(key.size()));
        // "$HOME/" alone means the folder is switched off.
        if (!documents.empty() && documents != HomeFolder() / "") return documents;
    }
    return HomeFolder();
}

}  // namespace tactivo
