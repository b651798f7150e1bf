/*
 * Prints a warning unless its file and kind are already in a process-wide set guarded by a mutex.
 */
#include "settings/settings_warning.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace tactivo {

void WarnOnce(const std::filesystem::path& file, std::string_view kind, std::string_view message) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> warned;
    std::lock_guard lock(mutex);
    if (!warned.emplace(file.string(), std::string(kind)).second) return;
    // The explicit length is needed because a string_view may have no terminating zero.
    std::fprintf(stderr, "tactivo: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace tactivo
