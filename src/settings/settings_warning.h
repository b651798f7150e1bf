#pragma once

#include <filesystem>
#include <string_view>

namespace tactivo {

// Prints "tactivo: <message>" on standard error, once per process for each file and kind of
// trouble, so that a program reading its settings many times says it once.
void WarnOnce(const std::filesystem::path& file, std::string_view kind, std::string_view message);

}  // namespace tactivo
