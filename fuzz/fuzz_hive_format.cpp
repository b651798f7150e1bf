// Feeds arbitrary text to the settings hive parser. Whatever it reads must survive being written
// and read again unchanged, or a settings write would alter values nobody touched.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/hive_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tactivo::ParsedHive parsed = tactivo::ParseHive(text);
    const std::string written = tactivo::SerializeHive(parsed.hive);
    const tactivo::ParsedHive reread = tactivo::ParseHive(written);
    if (!reread.intact || tactivo::SerializeHive(reread.hive) != written) __builtin_trap();

    // Lookups by every name the file holds, in another case, find what the parser kept.
    for (const tactivo::HiveKey& key : parsed.hive.Keys()) {
        std::string upper = key.path;
        for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (!parsed.hive.KeyExists(upper)) __builtin_trap();
        for (const tactivo::HiveValue& value : key.values) {
            if (parsed.hive.FindValue(upper, value.name) != &value) __builtin_trap();
        }
    }
    return 0;
}
