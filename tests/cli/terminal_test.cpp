#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tactivo {
namespace {

// tactivo-cli play on a pseudo-terminal, started the way an interactive shell starts a job: a
// small shell of our own holds the terminal and puts the program in its own, foreground process
// group. Like bash, the shell gives the terminal its ordinary mode back when the job stops, and
// continues it at once (fg). It reports on a pipe: 'S' and '1' or '0' (whether the job had given
// the terminal its line mode back) when the job stopped, 'E' and the exit status when it ended.
class TerminalJob {
public:
    TerminalJob(const std::vector<std::string>& args, unsigned short columns) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
        const std::string slave = ::ptsname(master_);
        Resize(columns);
        int report[2];
        EXPECT_EQ(::pipe(report), 0);
        const std::string program = TACTIVO_BINARY_DIR "/tactivo-cli";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);

        shell_ = ::fork();
        if (shell_ == 0) {
            ::close(report[0]);
            ::setsid();
            const int tty = ::open(slave.c_str(), O_RDWR);
            ::ioctl(tty, TIOCSCTTY, 0);
            ::signal(SIGTTOU, SIG_IGN);  // the shell changes the terminal from the background
            termios lineMode{};
            ::tcgetattr(tty, &lineMode);
            const pid_t job = ::fork();
            if (job == 0) {
                ::setpgid(0, 0);
                ::signal(SIGTTOU, SIG_DFL);
                ::dup2(tty, STDIN_FILENO);
                ::dup2(tty, STDOUT_FILENO);
                ::dup2(tty, STDERR_FILENO);
                ::execv(program.c_str(), argv.data());
                ::_exit(127);
            }
            ::setpgid(job, job);
            ::tcsetpgrp(tty, job);
            for (;;) {
                int status = 0;
                if (::waitpid(job, &status, WUNTRACED) != job) ::_exit(1);
                if (WIFSTOPPED(status)) {
                    termios mode{};
                    ::tcgetattr(tty, &mode);
                    const char stopped[2] = {'S', (mode.c_lflag & ICANON) != 0 ? '1' : '0'};
                    if (::write(report[1], stopped, 2) != 2) ::_exit(1);
                    ::tcsetattr(tty, TCSANOW, &lineMode);
                    ::kill(-job, SIGCONT);
                    continue;
                }
                const char ended[2] = {'E', static_cast<char>(WIFEXITED(status) ? WEXITSTATUS(status) : 255)};
                if (::write(report[1], ended, 2) != 2) ::_exit(1);
                ::_exit(0);
            }
        }
        ::close(report[1]);
        report_ = report[0];
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        ::fcntl(report_, F_SETFL, O_NONBLOCK);
    }

    ~TerminalJob() {
        if (shell_ > 0) {
            ::kill(shell_, SIGKILL);
            ::waitpid(shell_, nullptr, 0);
        }
        ::close(master_);
        ::close(report_);
    }
    TerminalJob(const TerminalJob&) = delete;
    TerminalJob& operator=(const TerminalJob&) = delete;

    void Resize(unsigned short columns) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        ::ioctl(master_, TIOCSWINSZ, &size);
    }

    void Type(const std::string& keys) { EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    // Waits (boundedly, so a hung program fails the test instead of the run) for the condition.
    bool Until(const std::function<bool()>& condition) {
        for (int step = 0; step < 1000; ++step) {
            Collect();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    const std::string& Output() const { return output_; }
    const std::string& Reports() const { return reports_; }

private:
    void Collect() {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) output_.append(buffer, static_cast<std::size_t>(n));
        for (ssize_t n; (n = ::read(report_, buffer, sizeof buffer)) > 0;) reports_.append(buffer, static_cast<std::size_t>(n));
    }

    int master_ = -1;
    int report_ = -1;
    pid_t shell_ = -1;
    std::string output_;
    std::string reports_;
};

// The lines drawn in place: the texts between carriage returns, without the erase at their end.
std::vector<std::string> Drawn(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = output.find('\r', at)) != std::string::npos) {
        const std::size_t end = output.find_first_of("\r\n", at + 1);
        std::string line = output.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (const std::size_t erase = line.find("\x1b[K"); erase != std::string::npos) line.erase(erase);
        if (!line.empty()) lines.push_back(line);
        at = at + 1;
    }
    return lines;
}

TEST(TerminalTest, TheStatusLineFitsTheTerminalAndFollowsItsWidth) {
    // At 10 bpm beats are six seconds apart: what is drawn soon after a resize is its redraw.
    TerminalJob job({"play", "--device", "Silent Output", "--tempo", "10"}, 40);
    ASSERT_TRUE(job.Until([&] { return job.Output().find("bpm") != std::string::npos; })) << job.Output();
    const std::size_t before = Drawn(job.Output()).size();
    for (const std::string& line : Drawn(job.Output())) EXPECT_LE(line.size(), 39u) << line;

    job.Resize(25);
    ASSERT_TRUE(job.Until([&] { return Drawn(job.Output()).size() > before; })) << "no redraw after the resize";
    const std::vector<std::string> after = Drawn(job.Output());
    for (std::size_t i = before; i < after.size(); ++i) EXPECT_EQ(after[i].size(), 24u) << after[i];
    EXPECT_EQ(job.Output().find('\n'), std::string::npos) << "the line scrolled";

    job.Type("q");
    ASSERT_TRUE(job.Until([&] { return job.Reports().find('E') != std::string::npos; })) << job.Output();
    EXPECT_EQ(job.Reports(), std::string("E") + '\0');
}

TEST(TerminalTest, AfterCtrlZAndFgTheKeysWorkAgain) {
    TerminalJob job({"play", "--device", "Silent Output"}, 120);
    ASSERT_TRUE(job.Until([&] { return job.Output().find("beat 1/4") != std::string::npos; })) << job.Output();
    job.Type("\x1a");  // Ctrl+Z
    ASSERT_TRUE(job.Until([&] { return job.Reports().size() >= 2; })) << "Ctrl+Z did not stop it";
    EXPECT_EQ(job.Reports().substr(0, 2), "S1") << "the terminal kept the key mode while stopped";

    // Continued in a terminal the shell set back to line mode: a key is a key again.
    const std::size_t shown = job.Output().size();
    ASSERT_TRUE(job.Until([&] { return job.Output().size() > shown; })) << "nothing drawn after fg";
    job.Type("+");
    ASSERT_TRUE(job.Until([&] { return job.Output().find("93 bpm", shown) != std::string::npos; }))
        << "the + key went unread: " << job.Output().substr(shown);
    job.Type("q");
    ASSERT_TRUE(job.Until([&] { return job.Reports().find('E') != std::string::npos; })) << job.Output();
    EXPECT_EQ(job.Reports().substr(2), std::string("E") + '\0');
}

}  // namespace
}  // namespace tactivo
