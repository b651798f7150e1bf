/*
 * Encodes a sound with LAME into a buffer in memory and touches the MP3 file only when the stream
 * is complete. Samples are read in blocks, split into left and right, reduced to 16 bits and
 * encoded; flushing then delivers what the encoder still holds. The tag is laid over the start of
 * the buffer last, before the file is written.
 */
#include "preview_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/replacing_file.h"
#include "base/unique_fd.h"

namespace tactivo::library_tool {

namespace {

// Frames read from the sound at a time.
constexpr std::int32_t kBlockFrames = 4096;
// Previews are for listening in the library window: VBR of good quality is plenty.
constexpr int kVbrQuality = 2;

// Lets the unique_ptr close the encoder on each return path.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

// Drops the four lowest bits, so 524287 becomes 32767. Larger values are clamped instead of
// wrapping: 600000 shifts to 37500 and gives 32767.
short To16Bit(Sample sample) {
    return static_cast<short>(std::clamp(sample >> 4, -32768, 32767));
}

// LAME's worst case for a block of n samples, from its documentation.
std::size_t Mp3BufferBytes(std::int32_t frames) {
    // 4096 frames give 5120 + 7200 = 12320 bytes. The fixed part also leaves room for the flush,
    // which reuses this buffer.
    return static_cast<std::size_t>(frames) * 5 / 4 + 7200;
}

}  // namespace

bool EncodePreview(LSoundSource& sound, const std::filesystem::path& mp3, std::string& error) {
    const int channels = sound.Channels();
    const std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame || channels < 1 || channels > 2) {
        error = "cannot encode a preview of this sound";
        return false;
    }
    lame_set_in_samplerate(lame.get(), sound.SampleRate());
    lame_set_num_channels(lame.get(), channels);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), kVbrQuality);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // Puts the settings above into effect, so they must all come before it.
    if (lame_init_params(lame.get()) < 0) {
        error = "LAME refused the sound's format";
        return false;
    }

    std::vector<unsigned char> encoded;
    std::vector<Sample> block(static_cast<std::size_t>(kBlockFrames) * channels);
    std::vector<short> left(kBlockFrames);
    std::vector<short> right(kBlockFrames);
    std::vector<unsigned char> out(Mp3BufferBytes(kBlockFrames));
    sound.Seek(0);
    for (std::int32_t done = 0, total = sound.GetLength(); done < total;) {
        // The last block may be short: 10000 frames are read as 4096, 4096 and 1808.
        const std::int32_t frames = std::min(kBlockFrames, total - done);
        sound.Read(block.data(), frames);
        for (std::int32_t i = 0; i < frames; ++i) {
            left[i] = To16Bit(block[static_cast<std::size_t>(i) * channels]);
            // Stereo samples are interleaved, left first; for mono, the left one is copied so that
            // both buffers are filled.
            right[i] = channels == 2 ? To16Bit(block[static_cast<std::size_t>(i) * 2 + 1]) : left[i];
        }
        const int bytes = lame_encode_buffer(lame.get(), left.data(), right.data(), frames,
                                             out.data(), static_cast<int>(out.size()));
        if (bytes < 0) {
            error = "LAME failed to encode the sound";
            return false;
        }
        // LAME may return 0 bytes while it gathers enough samples for a frame; then nothing is
        // appended.
        encoded.insert(encoded.end(), out.begin(), out.begin() + bytes);
        done += frames;
    }
    const int flushed = lame_encode_flush(lame.get(), out.data(), static_cast<int>(out.size()));
    if (flushed < 0) {
        error = "LAME failed to finish the preview";
        return false;
    }
    encoded.insert(encoded.end(), out.begin(), out.begin() + flushed);
    // The first frame was a placeholder for the tag, which only now knows the frame count.
    std::vector<unsigned char> tag(out.size());
    const std::size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // Overwrites bytes in place and keeps the length, so a tag longer than the stream is left out.
    if (tagBytes > 0 && tagBytes <= encoded.size()) {
        std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagBytes), encoded.begin());
    }

    ReplacingFile file(mp3);
    if (!file.Open() ||
        !file.Write(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size())) ||
        !file.Commit()) {
        error = "cannot write the preview";
        return false;
    }
    return true;
}

}  // namespace tactivo::library_tool
