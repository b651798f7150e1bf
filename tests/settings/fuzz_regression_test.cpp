// Inputs on which the fuzzers once broke the settings parsers: what each reads must be written
// and read back unchanged.

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/hive_format.h"
#include "settings/record_encoding.h"
#include "support/file_text.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// Puts '&' between pairs but not before the first or after the last. Testing for empty content is
// enough to spot the first pair, because a parsed pair has a key that is not empty.
std::string Joined(const std::vector<RecordPair>& pairs) {
    std::string content;
    for (const auto& [key, value] : pairs) {
        if (!content.empty()) content += '&';
        content += SerializeRecordPair(key, value);
    }
    return content;
}

// The input itself may be damaged, so nothing is asked of the first parse. What it yields must
// survive writing and reading: hives are compared by their serialized text, record contents pair
// by pair.
TEST(SettingsFuzzRegressionTest, EveryKeptInputReadsBackAsWritten) {
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TACTIVO_FIXTURES_DIR) / "fuzz_settings")) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = test::ReadFileText(entry.path());
        if (entry.path().extension() == ".reg") {
            const std::string written = SerializeHive(ParseHive(bytes).hive);
            const ParsedHive reread = ParseHive(written);
            EXPECT_TRUE(reread.intact) << name;
            EXPECT_EQ(SerializeHive(reread.hive), written) << name;
        } else {
            const std::vector<RecordPair> pairs = ParseRecordContent(bytes);
            EXPECT_EQ(ParseRecordContent(Joined(pairs)), pairs) << name;
        }
        ++inputs;
    }
    // An empty fixtures folder would otherwise let the test pass without checking anything.
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace tactivo
