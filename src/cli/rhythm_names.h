#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tactivo::cli {

// The table index of a measure or subdivision given by its name, spelt as the lists show it.
// An unknown name prints a message listing the names and gives nothing.
std::optional<std::int32_t> MeasureNamed(const std::string& name);
std::optional<std::int32_t> SubdivisionNamed(const std::string& name);

}  // namespace tactivo::cli
