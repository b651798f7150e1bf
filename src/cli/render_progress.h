#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/clock.h"

namespace tactivo::cli {

// The progress line of a long render: "rendering 42 %, 00:25:12 of 01:00:00 written, about 3 s
// left". frames of totalFrames are done after elapsedMs; the estimate needs some time passed.
std::string RenderProgressText(std::uint64_t frames, std::uint64_t totalFrames, std::int32_t rateHz,
                               std::uint32_t elapsedMs);

// Shows the progress line on a terminal once a render has run for a while, a few times a
// second, and clears it at the end. Shows nothing when the stream is not a terminal.
class RenderProgress {
public:
    static constexpr std::uint32_t kShowAfterMs = 1000;
    static constexpr std::uint32_t kRedrawEveryMs = 250;

    RenderProgress(std::uint64_t totalFrames, std::int32_t rateHz, const Clock& clock, std::FILE* out,
                   bool terminal);
    ~RenderProgress();  // clears a line that is shown
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    void Update(std::uint64_t frames);
    void Clear();

private:
    const std::uint64_t totalFrames_;
    const std::int32_t rateHz_;
    const Clock& clock_;
    std::FILE* const out_;
    const bool terminal_;
    const std::uint32_t startMs_;
    std::uint32_t lastDrawMs_ = 0;
    bool shown_ = false;
};

}  // namespace tactivo::cli
