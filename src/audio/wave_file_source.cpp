/*
 * Plays uncompressed WAVE data from an open file by converting its little-endian samples to a
 * wider integer scale, on which a 16-bit sample is multiplied by 16. The constructor fixes the
 * start of the data, the frame size and the length; Read then passes raw bytes through scratch_ to
 * Convert and pads with silence on either side of the data. Read does not seek, so position_ and
 * the file offset have to move together, and Seek realigns them.
 */
#include "audio/wave_file_source.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "audio/frame_math.h"
#include "audio/wave_format.h"
#include "base/little_endian.h"

namespace tactivo {

namespace {

constexpr std::int32_t kWavePeak = 0x7FFF0;
// A float sample may lie beyond +-1.0, so a float file claims a peak of about twice full scale:
// above kWavePeak, which makes the player always run it through the limiter. Integer files
// cannot exceed kWavePeak and play unlimited.
constexpr std::int32_t kFloat32Peak = 0x1000A8;
constexpr double kFloat32Scale = 524288.0;
constexpr double kFloat64Scale = 524272.0;  // the 16-bit full scale, unlike the float32 scale

// Truncates toward zero; NaN and values beyond the int32 range would be undefined behaviour.
Sample TruncateToSample(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<Sample>::max();
    if (value <= -2147483648.0) return std::numeric_limits<Sample>::min();
    return static_cast<Sample>(value);
}

}  // namespace

int BytesPerSample(WaveEncoding encoding) {
    switch (encoding) {
        case WaveEncoding::kUnsigned8: return 1;
        case WaveEncoding::kSigned16: return 2;
        case WaveEncoding::kSigned24: return 3;
        case WaveEncoding::kSigned32: return 4;
        case WaveEncoding::kFloat32: return 4;
        case WaveEncoding::kFloat64: return 8;
    }
    return 2;
}

// file_ is declared ahead of dataStart_, so the offset is read from the handle already moved in;
// the member order matters.
LWaveFileSource::LWaveFileSource(FileHandle file, std::uint32_t declaredDataBytes,
                                 WaveEncoding encoding, std::int32_t sampleRate,
                                 std::uint8_t channels)
    : LSoundSource(sampleRate, channels,
                   encoding == WaveEncoding::kFloat32 ? kFloat32Peak : kWavePeak),
      file_(std::move(file)),
      dataStart_(file_.Offset()),
      frameBytes_(BytesPerSample(encoding) * channels),
      encoding_(encoding) {
    // Zero channels make the frame size 0; the 2 set here keeps the divisions below and in Read
    // defined.
    if (frameBytes_ == 0) {
        SetStatus(kSourceMalformed);
        frameBytes_ = 2;
    }
    std::int64_t dataBytes = declaredDataBytes;
    // Without a real size, everything from the first sample to the end of the file counts, or
    // nothing if the file ends earlier.
    if (declaredDataBytes > kUnfilledDataSizeAbove) {
        dataBytes = std::max<std::int64_t>(0, file_.Size() - dataStart_);
    }
    // Integer division drops a trailing partial frame: 1003 bytes at 4 a frame give 250 frames.
    length_ = ClampToInt32(dataBytes / frameBytes_);
    scratch_.resize(static_cast<std::size_t>(kMaxReadFrames) * frameBytes_);
}

// Fills the whole request: from position -100, 256 frames become 100 silent ones and up to 156
// from the file. scratch_ holds kMaxReadFrames frames and the request is not checked against it,
// so callers must stay within that.
void LWaveFileSource::Read(Sample* out, std::int32_t frames) {
    if (frames <= 0) return;
    const int channels = Channels();
    if (position_ < 0) {
        // Widened first, because negating the lowest int32 would overflow.
        std::int32_t silent = static_cast<std::int32_t>(
            std::min<std::int64_t>(frames, -static_cast<std::int64_t>(position_)));
        std::fill_n(out, silent * channels, Sample{0});
        out += silent * channels;
        position_ += silent;
        frames -= silent;
        if (frames == 0) return;
    }
    if (position_ < length_) {
        std::int32_t wanted = std::min(frames, length_ - position_);
        std::size_t bytes = file_.Read(scratch_.data(), static_cast<std::size_t>(wanted) * frameBytes_);
        // A short read may end inside a frame: 10 bytes at 4 a frame count as 2 frames.
        auto whole = static_cast<std::int32_t>(bytes / frameBytes_);
        Convert(scratch_.data(), whole * channels, out);
        out += whole * channels;
        position_ += whole;
        frames -= whole;
    }
    // Past the length, or the file ended early: silence, and the position moves on regardless.
    std::fill_n(out, frames * channels, Sample{0});
    position_ = ClampToInt32(static_cast<std::int64_t>(position_) + frames);
}

// position_ keeps the requested frame even outside the data, while the file offset is held within
// it: Seek(-50) puts the file at frame 0, and Read then starts with 50 silent frames.
void LWaveFileSource::Seek(std::int32_t frame) {
    position_ = frame;
    std::int64_t frames = frame >= 1 ? std::min(frame, length_) : 0;
    file_.SeekTo(dataStart_ + frames * frameBytes_);
}

void LWaveFileSource::Convert(const std::uint8_t* in, std::int32_t samples, Sample* out) const {
    switch (encoding_) {
        case WaveEncoding::kUnsigned8:
            // 128 is silence: 0 becomes -524288 and 255 becomes 520192.
            for (std::int32_t i = 0; i < samples; ++i) out[i] = (Sample{in[i]} - 128) * 4096;
            break;
        case WaveEncoding::kSigned16:
            for (std::int32_t i = 0; i < samples; ++i, in += 2) {
                auto s = LeInt16(in);
                out[i] = Sample{s} * 16;
            }
            break;
        case WaveEncoding::kSigned24:
            for (std::int32_t i = 0; i < samples; ++i, in += 3) {
                // The 24 bits at the top of an int32, shifted back arithmetically: s >> 4.
                auto top = static_cast<std::int32_t>(std::uint32_t{in[0]} << 8 |
                                                     std::uint32_t{in[1]} << 16 |
                                                     std::uint32_t{in[2]} << 24);
                out[i] = top >> 12;
            }
            break;
        case WaveEncoding::kSigned32:
            for (std::int32_t i = 0; i < samples; ++i, in += 4) {
                auto s = static_cast<std::int32_t>(Le32(in));
                // Adding half of 4096 rounds to nearest, so 2047 gives 0 and 2048 gives 1; near
                // the top of the int32 range the sum needs 64 bits.
                out[i] = static_cast<Sample>((std::int64_t{s} + 2048) >> 12);
            }
            break;
        case WaveEncoding::kFloat32:
            for (std::int32_t i = 0; i < samples; ++i, in += 4) {
                float f = std::bit_cast<float>(Le32(in));
                out[i] = TruncateToSample(static_cast<double>(f) * kFloat32Scale);
            }
            break;
        case WaveEncoding::kFloat64:
            for (std::int32_t i = 0; i < samples; ++i, in += 8) {
                std::uint64_t bits = std::uint64_t{Le32(in)} | std::uint64_t{Le32(in + 4)} << 32;
                out[i] = TruncateToSample(std::bit_cast<double>(bits) * kFloat64Scale);
            }
            break;
    }
}

}  // namespace tactivo
