/*
 * Holds each program's man page against its --help, so that neither names a long option the other
 * lacks. ManText turns the roff source into plain text, LongOptions collects the options of both
 * sides, and Missing compares them in each direction. For a program with commands, ListedCommands
 * supplies the names whose own help is added before the comparison. A second test looks for the
 * program and its compressed page in the staged install.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "docs/docs_support.h"
#include "support/file_text.h"

namespace tactivo::test {
namespace {

namespace fs = std::filesystem;

// A man page's text as a reader sees it: roff's escaped hyphens and font changes undone.
std::string ManText(const fs::path& page) {
    std::string roff = ReadFileText(page);
    std::string text;
    // The loop's own ++i skips the last character of an escape, so \- becomes a hyphen and \fB
    // vanishes whole: \fB\-\-tempo\fR reads --tempo. A font letter left in front of the hyphens
    // would hide the option from LongOptions, which accepts only certain characters there. Other
    // escapes stay as they are.
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] == '\\' && i + 1 < roff.size()) {
            const char next = roff[i + 1];
            if (next == '-') { text += '-'; ++i; continue; }
            if (next == 'f' && i + 2 < roff.size()) { i += 2; continue; }
            if (next == 'c') { ++i; continue; }
        }
        text += roff[i];
    }
    // Macro lines such as ".BI --tempo" read as the words after the macro.
    std::string words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Dropping the macro's name puts its first argument at the start of the line, where
        // LongOptions accepts an option. A macro without arguments leaves an empty line.
        if (!line.empty() && line[0] == '.') {
            const std::size_t space = line.find(' ');
            line = space == std::string::npos ? std::string() : line.substr(space + 1);
        }
        words += line + "\n";
    }
    return words;
}

// The commands that "tactivo-cli --help" lists under "Commands:".
std::vector<std::string> ListedCommands(const std::string& help) {
    std::vector<std::string> commands;
    std::istringstream lines(help);
    bool inList = false;
    // Each line after the heading gives its first word, up to the first empty line. Without the
    // heading the result is empty, which the caller treats as a failure.
    for (std::string line; std::getline(lines, line);) {
        if (line == "Commands:") { inList = true; continue; }
        if (!inList) continue;
        if (line.empty()) break;
        std::istringstream words(line);
        std::string command;
        words >> command;
        commands.push_back(command);
    }
    return commands;
}

std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

// Options one side names and the other lacks.
std::set<std::string> Missing(const std::set<std::string>& wanted, const std::set<std::string>& have) {
    // Works one way only: wanted {--help, --tempo} against have {--help} gives {--tempo}, and the
    // reverse gives nothing. The caller therefore asks twice, with the sides swapped.
    std::set<std::string> missing;
    for (const std::string& name : wanted)
        if (!have.count(name)) missing.insert(name);
    return missing;
}

struct ProgramPages {
    const char* program;
    bool hasCommands;  // --help lists commands, each with a --help of its own
};

TEST(ManPages, NameEveryOptionAndCommandTheProgramsHelpListsAndNoOther) {
    const ProgramPages programs[] = {{"tactivo", false}, {"tactivo-cli", true}, {"tactivo-library", false}};
    int compared = 0;
    for (const ProgramPages& p : programs) {
        SCOPED_TRACE(p.program);
        const fs::path binary = fs::path(TACTIVO_BINARY_DIR) / p.program;
        if (!fs::exists(binary)) continue;  // a program this build does not make
        ++compared;
        const std::string help = CommandOutput(binary.string() + " --help");
        // CommandOutput throws the error stream away and returns an empty text when the program
        // cannot start, so the help has to come on standard output.
        ASSERT_FALSE(help.empty());
        std::string allHelp = help;
        const std::string page = ManText(fs::path(TACTIVO_SOURCE_DIR) / "data/man" / (std::string(p.program) + ".1"));
        ASSERT_FALSE(page.empty());
        if (p.hasCommands) {
            const std::vector<std::string> commands = ListedCommands(help);
            ASSERT_FALSE(commands.empty());
            for (const std::string& command : commands) {
                const std::string commandHelp = CommandOutput(binary.string() + " " + command + " --help");
                EXPECT_FALSE(commandHelp.empty()) << command;
                // One man page covers all the commands, so its options are compared with the
                // general help and every command's help together.
                allHelp += commandHelp;
                EXPECT_NE(page.find(std::string(p.program) + " " + command), std::string::npos)
                    << "the man page does not describe the command " << command;
            }
        }
        // The test has just asked for --help, whether or not the usage mentions it.
        const std::set<std::string> helpOptions = [&] {
            std::set<std::string> options = LongOptions(allHelp);
            options.insert("--help");
            return options;
        }();
        const std::set<std::string> pageOptions = LongOptions(page);
        EXPECT_TRUE(Missing(helpOptions, pageOptions).empty())
            << "--help lists, the man page lacks:" << Joined(Missing(helpOptions, pageOptions));
        EXPECT_TRUE(Missing(pageOptions, helpOptions).empty())
            << "the man page names, --help lacks:" << Joined(Missing(pageOptions, helpOptions));
    }
    // Absent programs are skipped above; a build tree with none of them fails here instead of
    // passing with nothing compared.
    EXPECT_GT(compared, 0);
}

TEST(ManPages, AreInstalledForEveryProgram) {
    for (const char* program : {"tactivo", "tactivo-cli", "tactivo-library"}) {
        SCOPED_TRACE(program);
        if (!fs::exists(fs::path(TACTIVO_BINARY_DIR) / program)) continue;
        EXPECT_TRUE(fs::exists(StagedPrefix() / "bin" / program));
        // Only the page's place and name are checked here, not its contents.
        EXPECT_TRUE(fs::is_regular_file(StagedPrefix() / "share/man/man1" / (std::string(program) + ".1.gz")));
    }
}

}  // namespace
}  // namespace tactivo::test
