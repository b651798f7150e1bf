/*
 * Turns Microsoft ADPCM blocks into interleaved 16-bit samples. The factory checks the format
 * record and copies its coefficient pairs into a codec, which then decodes one block at a time.
 * Each block's header restarts every channel's state, so nothing carries over from the block
 * before. Within a block each nibble yields one sample and updates its channel's state, so nibbles
 * must be decoded in stored order.
 */
#include "audio/ms_adpcm_codec.h"

#include <algorithm>
#include <vector>

#include "base/little_endian.h"

namespace tactivo {

namespace {

constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};
// Multiplying alone could take a small delta to 0, where it would stay for the rest of the block.
constexpr int kMinDelta = 16;
// Keeps delta * 768 inside int32 however long a run of large nibbles lasts.
constexpr int kMaxDelta = 0x7FFFFFFF / 768;
constexpr int kHeaderBytesPerChannel = 7;  // predictor index, delta, sample 1, sample 2
constexpr int kMaxChannels = 2;

// Weights in units of 1/256. Two products with 16-bit samples can add up to 2^31, so the
// prediction is summed in 64 bits.
struct Coefficients {
    int first;
    int second;
};

struct ChannelState {
    Coefficients coefficients;
    int delta;
    int sample1;  // the newer of the two previous samples
    int sample2;
};

// The sample uses the old delta; the new one applies from the channel's next nibble. With
// coefficients 256 and 0, sample1 100 and delta 16, nibble 9 means -7: the sample is 100 - 112 =
// -12 and delta becomes 614 * 16 / 256 = 38.
std::int16_t DecodeNibble(ChannelState& state, int nibble) {
    const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    // A shift, not a division: the encoders predict with the floor, and so must we.
    const std::int64_t predicted =
        (std::int64_t{state.sample1} * state.coefficients.first +
         std::int64_t{state.sample2} * state.coefficients.second) >> 8;
    const auto sample = static_cast<int>(
        std::clamp<std::int64_t>(predicted + std::int64_t{signedNibble} * state.delta, -32768, 32767));
    state.sample2 = state.sample1;
    state.sample1 = sample;
    state.delta = std::clamp(kAdaptation[nibble] * state.delta / 256, kMinDelta, kMaxDelta);
    return static_cast<std::int16_t>(sample);
}

class MsAdpcmCodec : public Codec {
public:
    MsAdpcmCodec(std::size_t blockBytes, std::int32_t blockFrames, int channels,
                 std::vector<Coefficients> coefficients)
        : Codec(blockBytes, blockFrames, channels), coefficients_(std::move(coefficients)) {}

protected:
    std::int32_t DecodeBlock(const std::uint8_t* block, std::size_t bytes,
                             std::int16_t* out) override {
        const int channels = Channels();
        const std::int32_t frames = bytes == BlockBytes() ? BlockFrames() : PartialBlockFrames(bytes);
        ChannelState state[kMaxChannels];
        for (int c = 0; c < channels; ++c) {
            const std::size_t predictor = block[c];
            if (predictor >= coefficients_.size()) return -1;
            state[c].coefficients = coefficients_[predictor];
            // Fields are grouped by kind, not by channel. In stereo the predictor indices are
            // bytes 0 and 1, the deltas start at 2 and 4, sample1 at 6 and 8, sample2 at 10 and
            // 12, and the nibbles at 14.
            state[c].delta = LeInt16(block + channels + 2 * c);
            state[c].sample1 = LeInt16(block + 3 * channels + 2 * c);
            state[c].sample2 = LeInt16(block + 5 * channels + 2 * c);
            // The older sample comes out first.
            out[c] = static_cast<std::int16_t>(state[c].sample2);
            out[channels + c] = static_cast<std::int16_t>(state[c].sample1);
        }
        // Nibbles high first, the channels taking turns.
        const std::uint8_t* data = block + kHeaderBytesPerChannel * channels;
        const std::int32_t nibbles = (frames - 2) * channels;
        for (std::int32_t i = 0; i < nibbles; ++i) {
            const int nibble = (i & 1) ? data[i / 2] & 0x0F : data[i / 2] >> 4;
            const int c = i % channels;
            out[2 * channels + i] = DecodeNibble(state[c], nibble);
        }
        return frames;
    }

    // Two frames come from the header itself: 20 stereo bytes hold 2 + 6 * 2 / 2 = 8 frames. Less
    // than a header gives 0.
    std::int32_t PartialBlockFrames(std::size_t bytes) const override {
        const std::size_t header = static_cast<std::size_t>(kHeaderBytesPerChannel) * Channels();
        if (bytes < header) return 0;
        const std::size_t frames = 2 + (bytes - header) * 2 / Channels();
        return static_cast<std::int32_t>(std::min<std::size_t>(frames, BlockFrames()));
    }

private:
    std::vector<Coefficients> coefficients_;
};

}  // namespace

std::unique_ptr<Codec> MakeMsAdpcmCodec(const WaveFormat& format) {
    const int channels = format.channels;
    const int blockBytes = format.blockAlign;
    const int header = kHeaderBytesPerChannel * channels;
    const auto& extra = format.extra;
    if (format.bitsPerSample != 4 || channels < 1 || channels > kMaxChannels || blockBytes < header ||
        extra.size() < 4) {
        return nullptr;
    }
    // Extra bytes: samples a block (u16), coefficient count (u16), then the pairs (2 x int16).
    const int declaredFrames = Le16(&extra[0]);
    const std::size_t count = Le16(&extra[2]);
    if (count == 0 || extra.size() < 4 + 4 * count) return nullptr;
    std::vector<Coefficients> coefficients(count);
    for (std::size_t i = 0; i < count; ++i) {
        coefficients[i] = {LeInt16(&extra[4 + 4 * i]), LeInt16(&extra[6 + 4 * i])};
    }
    // A 256-byte mono block has room for 2 + 249 * 2 = 500 frames. The declared count can only
    // lower this, since a larger one would run past the block; one below 2 is ignored.
    std::int32_t blockFrames = 2 + (blockBytes - header) * 2 / channels;
    if (declaredFrames >= 2 && declaredFrames < blockFrames) blockFrames = declaredFrames;
    return std::make_unique<MsAdpcmCodec>(static_cast<std::size_t>(blockBytes), blockFrames, channels,
                                          std::move(coefficients));
}

}  // namespace tactivo
