#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tactivo::test {

// Points one environment variable at another value for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// Fresh hives and data folder for one test, so tests in one process never see each other's files.
struct FreshSettingsFolders {
    TempDir root{"tactivo-settings"};
    ScopedEnv config{"TACTIVO_CONFIG_DIR", (root / "config").string()};
    ScopedEnv machine{"TACTIVO_MACHINE_CONFIG_DIR", (root / "machine").string()};
    ScopedEnv data{"TACTIVO_DATA_DIR", (root / "data").string()};
};

// Runs body(index) in `count` forked children at once; true when every child exits with 0.
template <typename Body>
bool RunInChildren(int count, Body body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) _exit(body(i) ? 0 : 1);
        if (pid < 0) return false;
        children.push_back(pid);
    }
    bool allPassed = true;
    for (pid_t pid : children) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            allPassed = false;
        }
    }
    return allPassed;
}

}  // namespace tactivo::test
