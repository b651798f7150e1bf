#pragma once

#include <cstddef>

namespace tactivo {

// The longest name or text the program keeps: a path, a record's name or text, a stored setting,
// a device name, an effect name. One short of the system's 260-unit path buffer, which has to
// hold the terminator too.
inline constexpr std::size_t kMaxTextChars = 259;

}  // namespace tactivo
