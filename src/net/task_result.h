#pragma once

#include <cstdint>

namespace tactivo {

// How a task that can be cancelled ended: the network operations and the library steps built
// on them. Every failure is kFailed; the caller words it.
enum class TaskResult : std::uint8_t {
    kOk,
    kCancelled,  // the task control asked to stop
    kFailed,     // name, connection, time-out, malformed response, file not writable
};

}  // namespace tactivo
