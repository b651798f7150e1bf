#pragma once

#include <filesystem>

namespace tactivo {

// Folders named by the environment, looked up afresh at every call.

// The variable's value as a path; empty when unset or empty.
std::filesystem::path EnvironmentFolder(const char* variable);
// $HOME, else the home folder of the account.
std::filesystem::path HomeFolder();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::filesystem::path XdgConfigHome();
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::filesystem::path XdgDataHome();

}  // namespace tactivo
