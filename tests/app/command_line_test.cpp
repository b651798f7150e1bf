/*
 * Checks how ReadCommandLine turns the program's arguments into a StartPlan. A table of cases
 * drives one parameterized test, which compares the plan's kind, exit code and two flags, and also
 * the argument vector after the call, since ReadCommandLine may change it in place. A separate
 * test covers the installer flag, which the table does not hold.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tactivo {
namespace {

// One row of the table: the arguments going in, the plan expected from them, and in `argsAfter`
// what must be left of the arguments.
struct SwitchCase {
    std::vector<std::string> args;
    StartPlan::Kind kind;
    int exitCode;
    bool reminder;
    bool closeRunningCopies;
    std::vector<std::string> argsAfter;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its arguments;
// without it the struct would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    for (const auto& a : c.args) *os << a << ' ';
}

class CommandLineSwitches : public testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineSwitches, DecideTheStart) {
    const SwitchCase& c = GetParam();
    // A copy, because the parameter is const and ReadCommandLine works on the vector it is given.
    std::vector<std::string> args = c.args;
    const StartPlan plan = ReadCommandLine(args);
    EXPECT_EQ(plan.kind, c.kind);
    EXPECT_EQ(plan.exitCode, c.exitCode);
    EXPECT_EQ(plan.reminder, c.reminder);
    EXPECT_EQ(plan.closeRunningCopies, c.closeRunningCopies);
    EXPECT_EQ(args, c.argsAfter);
}

using K = StartPlan::Kind;
// An unknown switch with one dash starts normally and stays in the arguments, while one with two
// dashes ends as Unknown with exit code 2. Of these rows, only "-sevendays" expects its switch to
// be removed.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineSwitches,
    testing::Values(
        SwitchCase{{"tactivo"}, K::Run, 0, false, false, {"tactivo"}},
        SwitchCase{{"tactivo", "song.txt"}, K::Run, 0, false, false, {"tactivo", "song.txt"}},
        SwitchCase{{"tactivo", "-sevendays"}, K::Run, 0, true, false, {"tactivo"}},
        SwitchCase{{"tactivo", "-unknown"}, K::Run, 0, false, false, {"tactivo", "-unknown"}},
        SwitchCase{{"tactivo", "-installsched"}, K::End, 0, false, false, {"tactivo", "-installsched"}},
        SwitchCase{{"tactivo", "-surveysched"}, K::End, 0, false, false, {"tactivo", "-surveysched"}},
        SwitchCase{{"tactivo", "-elevated", "x"}, K::End, 1, false, false, {"tactivo", "-elevated", "x"}},
        // Without its argument the switch is not one of ours: a normal start.
        SwitchCase{{"tactivo", "-elevated"}, K::Run, 0, false, false, {"tactivo", "-elevated"}},
        SwitchCase{{"tactivo", "-exe", "a.exe"}, K::End, 0, false, false, {"tactivo", "-exe", "a.exe"}},
        SwitchCase{{"tactivo", "-installrelatedSonaro"}, K::End, 0, false, false,
                   {"tactivo", "-installrelatedSonaro"}},
        SwitchCase{{"tactivo", "-suite"}, K::End, 0, false, false, {"tactivo", "-suite"}},
        SwitchCase{{"tactivo", "-uninstall", "-quiet"}, K::End, 0, false, true,
                   {"tactivo", "-uninstall", "-quiet"}},
        SwitchCase{{"tactivo", "-uninstall2"}, K::End, 0, false, false, {"tactivo", "-uninstall2"}},
        SwitchCase{{"tactivo", "-bootstrap"}, K::End, 0, false, true, {"tactivo", "-bootstrap"}},
        SwitchCase{{"tactivo", "-installer"}, K::End, 0, false, true, {"tactivo", "-installer"}},
        SwitchCase{{"tactivo", "--help"}, K::Help, 0, false, false, {"tactivo", "--help"}},
        SwitchCase{{"tactivo", "-h"}, K::Help, 0, false, false, {"tactivo", "-h"}},
        SwitchCase{{"tactivo", "--version"}, K::Version, 0, false, false, {"tactivo", "--version"}},
        SwitchCase{{"tactivo", "--bogus"}, K::Unknown, 2, false, false, {"tactivo", "--bogus"}},
        SwitchCase{{"tactivo", "--"}, K::Unknown, 2, false, false, {"tactivo", "--"}},
        // Only as the first switch, like the maker's own.
        SwitchCase{{"tactivo", "song.txt", "--help"}, K::Run, 0, false, false,
                   {"tactivo", "song.txt", "--help"}}));

// The same switch must give different flags with and without a further argument, so both forms are
// tested side by side.
TEST(CommandLine, InstallerWithAnArgumentMarksTheInstallerStart) {
    std::vector<std::string> args = {"tactivo", "-installer", "x"};
    EXPECT_TRUE(ReadCommandLine(args).installerStarted);
    std::vector<std::string> alone = {"tactivo", "-installer"};
    EXPECT_FALSE(ReadCommandLine(alone).installerStarted);
}

}  // namespace
}  // namespace tactivo
