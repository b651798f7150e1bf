#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace tactivo::test {

// What one run of tactivo-cli left behind.
struct CliResult {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the built tactivo-cli (or another program of the build) with stdin from /dev/null and
// its output in files, so a test can also watch the output while it runs; or its standard
// output into a file of the test's choosing (such as /dev/full). The child inherits the test's
// private folders.
class CliProcess {
public:
    // `programName`: the file name of a program of the build, tactivo-cli unless said otherwise.
    explicit CliProcess(const std::vector<std::string>& args,
                        const std::string& programName = "tactivo-cli",
                        const std::string& stdoutPath = "") {
        // Everything the child needs is made before the fork: it may only exec after it.
        const std::string program = TACTIVO_BINARY_DIR "/" + programName;
        const std::string out = stdoutPath.empty() ? outPath() : stdoutPath;
        const std::string err = errPath();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }

    ~CliProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    // Waits (boundedly, so a hung program fails the test instead of the run) until the
    // standard output so far satisfies the condition.
    bool OutputSoFar(const std::function<bool(const std::string&)>& condition) {
        for (int step = 0; step < 1000; ++step) {
            if (condition(ReadFileText(outPath()))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    CliResult Wait() {
        CliResult result;
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result.status = WEXITSTATUS(status);
        waited_ = true;
        result.out = ReadFileText(outPath());
        result.err = ReadFileText(errPath());
        return result;
    }

private:
    std::string outPath() const { return (dir_ / "stdout").string(); }
    std::string errPath() const { return (dir_ / "stderr").string(); }

    TempDir dir_{"tactivo-cli-run"};
    pid_t pid_ = -1;
    bool waited_ = false;
};

inline CliResult RunCli(const std::vector<std::string>& args) { return CliProcess(args).Wait(); }

// The arguments as one line, for failure messages.
inline std::string JoinedArgs(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) line += arg + " ";
    return line;
}

// Runs tactivo-cli and expects it to succeed with exactly that standard output.
inline void ExpectCliOutput(const std::vector<std::string>& args, const std::string& out) {
    const CliResult run = RunCli(args);
    EXPECT_EQ(run.status, 0) << JoinedArgs(args) << run.err;
    EXPECT_EQ(run.out, out) << JoinedArgs(args);
    EXPECT_EQ(run.err, "") << JoinedArgs(args);
}

// Every file in folder with its content.
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileText(entry.path());
    return files;
}

inline CliResult RunLibraryTool(const std::vector<std::string>& args) {
    return CliProcess(args, "tactivo-library").Wait();
}

}  // namespace tactivo::test
