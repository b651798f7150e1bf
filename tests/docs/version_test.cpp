/*
 * Takes the package version from the CPack configuration in the build tree and expects the same
 * from each built program, its man page and the metainfo file. A second test gives every built
 * program an unknown option and checks the exit status and the message.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "docs/docs_support.h"
#include "support/file_text.h"

namespace tactivo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrograms[] = {"tactivo", "tactivo-cli", "tactivo-library"};

// The first capture of pattern in text, or "" when it does not occur.
std::string Captured(const std::string& text, const std::string& pattern) {
    // The result is "" both for no match and for an empty capture. The pattern must contain a
    // group.
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

// The version the package is built with.
std::string PackageVersion() {
    return Captured(ReadFileText(fs::path(TACTIVO_BINARY_DIR) / "CPackConfig.cmake"),
                    "set\\(CPACK_PACKAGE_VERSION \"([^\"]+)\"\\)");
}

TEST(Version, EveryProgramTheManPagesAndTheMetainfoGiveThePackagesVersion) {
    const std::string version = PackageVersion();
    // An empty version would equal the "" that Captured returns for a page without one, and those
    // checks would pass.
    ASSERT_FALSE(version.empty());
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const fs::path binary = fs::path(TACTIVO_BINARY_DIR) / program;
        if (!fs::exists(binary)) continue;  // a program this build does not make
        EXPECT_EQ(CommandOutput(binary.string() + " --version"), std::string(program) + " " + version + "\n");
        const std::string page = ReadFileText(fs::path(TACTIVO_SOURCE_DIR) / "data/man" / (std::string(program) + ".1"));
        EXPECT_EQ(Captured(page, "\"Tactivo ([^\"]+)\""), version);
    }
    const std::string metainfo =
        ReadFileText(fs::path(TACTIVO_SOURCE_DIR) / "data/com.orvallesoftware.tactivo.metainfo.xml");
    // Only the first release element is read, so the current release has to stand at the top.
    EXPECT_EQ(Captured(metainfo, "<release version=\"([^\"]+)\""), version);
}

TEST(Version, AnUnknownOptionIsRefusedWithStatusTwoAndSaysSo) {
    // The process id keeps test runs at the same time from sharing the file.
    const fs::path err = fs::temp_directory_path() / ("tactivo-bogus-" + std::to_string(::getpid()));
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const fs::path binary = fs::path(TACTIVO_BINARY_DIR) / program;
        if (!fs::exists(binary)) continue;
        // Each run overwrites the error file, so it holds the message of this program alone. Input
        // from /dev/null keeps a program from waiting for the keyboard.
        const int status = std::system((binary.string() + " --bogus </dev/null >/dev/null 2>" + err.string()).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(ReadFileText(err).find("unknown option '--bogus'"), std::string::npos) << ReadFileText(err);
    }
    fs::remove(err);
}

}  // namespace
}  // namespace tactivo::test
