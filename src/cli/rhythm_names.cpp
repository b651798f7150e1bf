#include "cli/rhythm_names.h"

#include <vector>

#include "cli/cli_status.h"
#include "engine/rhythm_tables.h"
#include "settings/text_encoding.h"

namespace tactivo::cli {
namespace {

std::optional<std::int32_t> Named(const std::string& wanted, std::int32_t count,
                                  std::u16string_view (*nameOf)(std::int32_t), const char* what) {
    const std::u16string name = Utf16FromUtf8(wanted);
    std::string list;
    for (std::int32_t i = 0; i < count; ++i) {
        if (nameOf(i) == name) return i;
        list += (i ? ", " : "") + Utf8FromUtf16(nameOf(i));
    }
    Report(kExitBadInput, std::string("unknown ") + what + " '" + wanted + "' (one of " + list + ")");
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
