/*
 * Creates and removes temporary folders and redirects the process environment into one of them.
 * IsolateProgramFolders stores its root in a function-local static, which IsolatedRoot hands back;
 * before that call the stored path is empty.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tactivo::test {

namespace {
std::filesystem::path& RootStorage() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer; path_ is then read back from that buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void IsolateProgramFolders(const std::filesystem::path& root) {
    RootStorage() = root;
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TACTIVO_CONFIG_DIR", "config"},
        {"TACTIVO_MACHINE_CONFIG_DIR", "machine-config"},
        {"TACTIVO_DATA_DIR", "data"},
    };
    for (const auto& f : folders) {
        const auto path = root / f.folder;
        std::filesystem::create_directories(path);
        setenv(f.variable, path.c_str(), 1);
    }
    // The XDG rules want the runtime folder open to its owner alone, so whatever the umask left is
    // replaced by mode 0700.
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // Documents resolve to $HOME when xdg-user-dir has nothing to say.
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_DATA_DIRS");
}

const std::filesystem::path& IsolatedRoot() { return RootStorage(); }

}  // namespace tactivo::test
