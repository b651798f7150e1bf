/*
 * Pulls a fixed number of frames from a sound source, converts them to 16-bit PCM and passes them
 * to a sink in large blocks. RenderPcm gathers several reads in one buffer, asks the sink about
 * stopping before each read, and reports progress after each accepted block.
 */
#include "cli/render_loop.h"

#include <algorithm>
#include <vector>

#include "audio/output_levels.h"

namespace tactivo::cli {

namespace {
constexpr std::size_t kWriteBlockBytes = 1 << 20;
}  // namespace

RenderEnd RenderPcm(LSoundSource& output, std::uint64_t frames, PcmSink& sink) {
    const int channels = output.Channels();
    const std::size_t readSamples = static_cast<std::size_t>(kMaxReadFrames) * channels;
    // Each 16-bit sample takes two bytes. The minimum of 1 keeps room for one whole read even if
    // that exceeds the block size.
    const std::size_t blockReads = std::max<std::size_t>(1, kWriteBlockBytes / (readSamples * 2));
    std::vector<Sample> samples(readSamples);
    std::vector<std::int16_t> pcm(readSamples * blockReads);
    std::size_t filled = 0;
    for (std::uint64_t done = 0; done < frames;) {
        if (sink.StopRequested()) return RenderEnd::kStopped;
        const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(kMaxReadFrames, frames - done));
        output.Read(samples.data(), n);
        const std::size_t count = static_cast<std::size_t>(n) * channels;
        InternalTo16Bit(samples.data(), pcm.data() + filled, count);
        filled += count;
        done += static_cast<std::uint64_t>(n);
        // A block goes out when another full read would not fit, or at the end with what is left:
        // with blockReads 4, ten full reads give blocks of 4, 4 and 2 reads.
        if (filled + readSamples > pcm.size() || done == frames) {
            if (!sink.Write(pcm.data(), filled)) return RenderEnd::kWriteFailed;
            filled = 0;
            sink.Rendered(done);
        }
    }
    return RenderEnd::kDone;
}

}  // namespace tactivo::cli
