#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

// A command whose result is what it prints has failed when the printing did.
TEST(OutputFailureTest, OutputThatCannotBeWrittenExitsOneSayingWhy) {
    test::TempDir dir;
    test::WriteWave16(dir / "tenth.wav", 44100, 1, test::ToneSamples(4410, 44100));
    const std::vector<std::string> cases[] = {
        {"sound-info", (dir / "tenth.wav").string()},
        {"devices"},
        {"render", "--help"},
        {"--help"},
    };
    for (const auto& args : cases) {
        const test::CliResult run = test::CliProcess(args, "tactivo-cli", "/dev/full").Wait();
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << args[0] << ": " << run.err;
    }
}

}  // namespace
}  // namespace tactivo
