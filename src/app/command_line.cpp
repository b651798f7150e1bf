/*
 * Decides from the first argument whether a start runs, ends at once or prints text.
 * ReadCommandLine tries the double-dash words, then EarlySwitch, then LateSwitch, and returns at
 * the first match. Only the reminder switch is erased from args, so that the argument behind it is
 * read in its place. An argument that no step knows leaves the default plan, which runs the
 * program.
 */
#include "app/command_line.h"

#include <string_view>

namespace tactivo {
namespace {

constexpr std::string_view kInstallRelatedPrefix = "-installrelated";

StartPlan End(int exitCode = 0, bool closeRunningCopies = false) {
    StartPlan plan;
    plan.kind = StartPlan::Kind::End;
    plan.exitCode = exitCode;
    plan.closeRunningCopies = closeRunningCopies;
    return plan;
}

// The switches handled before the version check, in the order they are tried.
bool EarlySwitch(std::vector<std::string>& args, StartPlan& plan) {
    // Needs at least two entries in args; ReadCommandLine checks that before calling. True means
    // the plan is final, false that reading goes on.
    const std::string& first = args[1];
    const bool withArgument = args.size() >= 3;
    if (first == "-installsched") {
        plan = End();  // the reminder start is the desktop's business, not ours
    } else if (first == "-sevendays") {
        // first refers into args, so after this erase it no longer names the reminder switch;
        // return without testing it again. With "-sevendays -uninstall2", LateSwitch then finds
        // "-uninstall2" and ends the start.
        args.erase(args.begin() + 1);
        plan.reminder = true;
        return false;
    } else if (first == "-surveysched") {
        plan = End();  // there is no survey to agree to a start
    } else if (first == "-exe" && withArgument) {
        plan = End();
    } else if (first == "-elevated" && withArgument) {
        plan = End(1);
    } else if (first == "-extfind" || first == "-extsuite" || first == "-suite" ||
               std::string_view(first).starts_with(kInstallRelatedPrefix)) {
        plan = End();
    } else {
        return false;
    }
    return true;
}

// Checks the size itself, because EarlySwitch may just have shortened args. On a match the whole
// plan is replaced, including flags set earlier.
bool LateSwitch(const std::vector<std::string>& args, StartPlan& plan) {
    if (args.size() < 2) return false;
    const std::string& first = args[1];
    if (first == "-uninstall" || first == "-bootstrap" || first == "-installer") {
        plan = End(0, true);
    } else if (first == "-uninstall2") {
        plan = End();
    } else {
        return false;
    }
    return true;
}

}  // namespace

StartPlan ReadCommandLine(std::vector<std::string>& args) {
    StartPlan plan;
    // The switches a Linux user types; none of the maker's switches starts with "--".
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        plan.kind = StartPlan::Kind::Help;
        return plan;
    }
    if (args.size() >= 2 && args[1] == "--version") {
        plan.kind = StartPlan::Kind::Version;
        return plan;
    }
    // Must come after the known double-dash words, which would match here too, and before the
    // single-dash test, which would let a mistyped "--foo" through to a normal run.
    if (args.size() >= 2 && std::string_view(args[1]).starts_with("--")) {
        plan.kind = StartPlan::Kind::Unknown;
        plan.exitCode = 2;
        return plan;
    }
    if (args.size() >= 3 && args[1] == "-installer") plan.installerStarted = true;
    if (args.size() >= 2 && !args[1].empty() && args[1][0] == '-') {
        if (EarlySwitch(args, plan)) return plan;
    }
    const bool installerStarted = plan.installerStarted;
    const bool reminder = plan.reminder;
    if (LateSwitch(args, plan)) {
        // End() built a fresh plan, so the flag is put back; main reads it even for a start that
        // ends.
        plan.installerStarted = installerStarted;
        return plan;
    }
    plan.reminder = reminder;
    return plan;
}

std::string UsageText() {
    return "Usage: tactivo [--help | --version]\n"
           "\n"
           "Starts the Tactivo metronome window; if it already runs for this user, brings it to\n"
           "the front. tactivo-cli plays and renders the same click track in a terminal.\n"
           "  --help     show this text\n"
           "  --version  show the version\n"
           "See 'man tactivo' and the manual under Help.\n";
}

}  // namespace tactivo
