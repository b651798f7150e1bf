#pragma once

#include <cstdint>

namespace tactivo {

// What every network operation gives back. Every failure is kNetFailed; the caller words it.
enum NetResult : std::int32_t {
    kNetOk = 0,
    kNetCancelled = 1,  // the task context asked to stop
    kNetFailed = 2,     // name, connection, time-out, malformed response or file not writable
};

}  // namespace tactivo
