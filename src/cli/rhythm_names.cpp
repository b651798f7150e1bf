/*
 * Finds the index of a measure or subdivision by comparing the typed name with each name in its
 * table. Both public functions hand a count and a name function to one shared search, which
 * reports the valid names when nothing matches.
 */
#include "cli/rhythm_names.h"

#include <vector>

#include "cli/cli_status.h"
#include "cli/command_line.h"
#include "engine/rhythm_tables.h"
#include "base/text_encoding.h"

namespace tactivo::cli {
namespace {

std::optional<std::int32_t> Named(const std::string& wanted, std::int32_t count,
                                  std::u16string_view (*nameOf)(std::int32_t), const char* what) {
    const std::u16string name = Utf16FromUtf8(wanted);
    for (std::int32_t i = 0; i < count; ++i) {
        // The match is exact, so upper and lower case differ; the lowest index wins if names
        // repeat.
        if (nameOf(i) == name) return i;
    }
    Report(kExitBadInput, std::string("unknown ") + what + " '" + wanted + "' (one of " +
                              NameList(count, nameOf, ", ") + ")");
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> MeasureNamed(const std::string& name) {
    return Named(name, kMeasureCount, MeasureName, "measure");
}

std::optional<std::int32_t> SubdivisionNamed(const std::string& name) {
    return Named(name, kSubdivisionCount, SubdivisionName, "subdivision");
}

}  // namespace tactivo::cli
