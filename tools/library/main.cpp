// tactivo-library: publishes a folder of sounds as a sound library for Tactivo.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/product_version.h"
#include "library_builder.h"
#include "soundlibrary/scrambled_file.h"

using namespace tactivo;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // the sounds were refused or the library could not be written
constexpr int kExitBadInput = 2;  // the command line was wrong

std::string Usage() {
    return "Usage: tactivo-library build SOURCE OUTPUT [--scramble-byte N]\n"
    "       tactivo-library --help | --version\n"
    "\n"
    "Publishes SOURCE, a folder tree of WAVE files (up to three levels of folders, each with an\n"
    "optional sounds.csv of Name,Composer,Publisher lines), as a Tactivo sound library in OUTPUT:\n"
    "index.csv files, each sound scrambled as <name>.vq and an MP3 preview as preview_<name>.vq.\n"
    "Serve OUTPUT with any static web server and set Tactivo's library address to it.\n"
    "\n"
    "  --scramble-byte N    the library's scramble byte, 0..255 (default " +
           std::to_string(kDefaultScrambleByte) + "); Tactivo's\n"
    "                       SoundLibrary\\ScrambleByte setting must match it\n"
    "\n"
    "Every sound must serve as a metronome sound: it must open and last less than 250 ms.\n"
    "OUTPUT is replaced only by a complete library, and only when it is one already or empty.\n";
}

// Returns the status it was given, so that callers can report and leave in one statement.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "tactivo-library: %s\n", message.c_str());
    return status;
}

// Accepts decimal or 0x-prefixed hexadecimal and leaves byte untouched on failure. std::from_chars
// knows no prefix, so it is cut off first: "0x1F" gives 31.
bool ParseByte(std::string_view text, std::uint8_t& byte) {
    unsigned value = 0;
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up: "12a" stops at the "a", "0x" leaves nothing to parse, a
    // minus sign is not accepted for an unsigned value, and "256" parses but is out of range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 255) {
        return false;
    }
    byte = static_cast<std::uint8_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help wins wherever it stands, even after an unknown command or in place of an option's
    // value.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage().c_str(), stdout);
            return kExitOk;
        }
    }
    if (args.empty()) return Fail(kExitBadInput, "no command given (try 'tactivo-library --help')");
    if (args[0] == "--version") {
        if (args.size() > 1) return Fail(kExitBadInput, "unexpected argument '" + args[1] + "'");
        std::printf("tactivo-library %s\n", ProductVersion());
        return kExitOk;
    }
    if (args[0] != "build") {
        const char* what = args[0].starts_with('-') ? "unknown option '" : "unknown command '";
        return Fail(kExitBadInput, what + args[0] + "' (try 'tactivo-library --help')");
    }
    library_tool::BuildOptions options;
    // Replaces the zero that BuildOptions starts with; the option below may override it, and the
    // last one given counts.
    options.scrambleByte = kDefaultScrambleByte;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--scramble-byte" || arg.starts_with("--scramble-byte=")) {
            std::string value;
            // "--scramble-byte" has 15 characters, so anything longer is the form with "=", whose
            // value starts at index 16. "--scramble-byte=" gives an empty value, which ParseByte
            // refuses.
            if (arg.size() > 15) {
                value = arg.substr(16);
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like, so "--scramble-byte -1" is
                // reported as a bad number and not as an unknown option.
                value = args[++i];
            } else {
                return Fail(kExitBadInput, "option '--scramble-byte' needs a value");
            }
            if (!ParseByte(value, options.scrambleByte)) {
                return Fail(kExitBadInput, "'--scramble-byte' needs a number from 0 to 255, not '" +
                                               value + "'");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" counts as a folder name and does not come here. A folder whose name
            // begins with a dash can be given as "./-name".
            return Fail(kExitBadInput, "unknown option '" + arg + "' for build");
        } else {
            positional.push_back(arg);
        }
    }
    // Checked after the loop, so the option may stand before, between or after the two folders.
    if (positional.size() != 2) return Fail(kExitBadInput, "build needs SOURCE and OUTPUT");
    options.source = positional[0];
    options.output = positional[1];

    const library_tool::BuildReport report = library_tool::BuildLibrary(options);
    if (!report.problems.empty()) {
        // Prints the problems one to a line; the status returned here is dropped, and the closing
        // message sets the exit code.
        for (const std::string& problem : report.problems) Fail(kExitFailed, problem);
        return Fail(kExitFailed, "nothing was published");
    }
    std::printf("published %d sound%s in %d folder%s to %s\n", report.sounds, report.sounds == 1 ? "" : "s",
                report.folders, report.folders == 1 ? "" : "s", options.output.c_str());
    return kExitOk;
}
