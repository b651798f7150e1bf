#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text_limits.h"
#include "base/task_control.h"
#include "net/task_result.h"

namespace tactivo {

// How much of a line is kept.
enum class LineLimit : std::uint8_t {
    kKeepStart,   // the first kMaxLineChars characters; the rest is read and dropped
    kWholeOrFail, // up to kMaxLongLineChars; a longer line fails
};

inline constexpr std::size_t kMaxLineChars = kMaxTextChars;
inline constexpr std::size_t kMaxLongLineChars = 65536;
// A line is read in pieces this large, peeked first, so no byte past the line is consumed.
inline constexpr std::size_t kLinePieceBytes = 48;

// Reads one line without its "\r\n" (or "\n"); timeoutMs limits each wait for a piece. A peer
// that closes after part of a line ends the line; one that closes before any byte fails.
TaskResult ReadLine(TaskControl& task, int socket, std::int32_t timeoutMs, std::string& line,
                   LineLimit limit = LineLimit::kKeepStart);

}  // namespace tactivo
