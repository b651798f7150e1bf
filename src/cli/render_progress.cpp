/*
 * Words and draws a progress line that overwrites itself on a terminal. Update decides from the
 * clock whether a line is due, and RenderProgressText builds it from the frames done and the time
 * taken. Clear erases only a line that is showing, so repeated calls, including the one in the
 * destructor, do no harm.
 */
#include "cli/render_progress.h"

#include "base/tick_count.h"

namespace tactivo::cli {
namespace {

std::string Clock2(std::uint64_t value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
}

// hh:mm:ss of audio.
std::string AudioTime(std::uint64_t frames, std::int32_t rateHz) {
    const std::uint64_t seconds = frames / static_cast<std::uint64_t>(rateHz);
    // For example, 5025 seconds give 01:23:45. Hours are not wrapped, so 100 hours show three
    // digits.
    return Clock2(seconds / 3600) + ":" + Clock2(seconds / 60 % 60) + ":" + Clock2(seconds % 60);
}

std::string Duration(std::uint64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    return std::to_string(seconds / 60) + " min " + Clock2(seconds % 60) + " s";
}

}  // namespace

std::string RenderProgressText(std::uint64_t frames, std::uint64_t totalFrames, std::int32_t rateHz,
                               std::uint32_t elapsedMs) {
    // Both values are divisors below, so without them only the bare word is returned.
    if (totalFrames == 0 || rateHz <= 0) return "rendering";
    if (frames > totalFrames) frames = totalFrames;
    std::string text = "rendering " + std::to_string(frames * 100 / totalFrames) + " %, " +
                       AudioTime(frames, rateHz) + " of " + AudioTime(totalFrames, rateHz) + " written";
    if (frames > 0 && elapsedMs > 0) {
        // At the pace so far, rounded up to a whole second.
        const std::uint64_t leftMs = (totalFrames - frames) * elapsedMs / frames;
        // With 25 of 100 frames done in 2000 ms, leftMs is 75 * 2000 / 25 = 6000, shown as 6 s;
        // 6001 would show as 7 s.
        text += ", about " + Duration((leftMs + 999) / 1000) + " left";
    }
    return text;
}

RenderProgress::RenderProgress(std::uint64_t totalFrames, std::int32_t rateHz, const Clock& clock,
                               std::FILE* out, bool terminal)
    : totalFrames_(totalFrames),
      rateHz_(rateHz),
      clock_(clock),
      out_(out),
      terminal_(terminal),
      startMs_(clock.NowMs()) {}

RenderProgress::~RenderProgress() { Clear(); }

void RenderProgress::Update(std::uint64_t frames) {
    if (!terminal_) return;
    const std::uint32_t now = clock_.NowMs();
    const std::uint32_t elapsed = TicksBetween(startMs_, now);
    if (elapsed < kShowAfterMs) return;
    // lastDrawMs_ has no meaning before the first draw, so shown_ is tested first.
    if (shown_ && TicksBetween(lastDrawMs_, now) < kRedrawEveryMs) return;
    lastDrawMs_ = now;
    shown_ = true;
    // The carriage return goes back to the start of the line, and the escape sequence after the
    // text erases what a longer earlier line left behind.
    std::fprintf(out_, "\r%s\x1b[K", RenderProgressText(frames, totalFrames_, rateHz_, elapsed).c_str());
    std::fflush(out_);
}

void RenderProgress::Clear() {
    // Without a terminal shown_ is never set, so no escape sequence reaches a redirected stream.
    if (!shown_) return;
    shown_ = false;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
}

}  // namespace tactivo::cli
