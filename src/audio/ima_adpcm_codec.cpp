/*
 * Decodes IMA ADPCM blocks to 16-bit samples. The factory works out the frames in a block from its
 * size and rejects layouts that do not divide evenly. Each block starts with a header for each
 * channel that sets the predictor and step index afresh, so blocks decode independently of each
 * other. After the headers, DecodeNibble updates one channel's state for each 4-bit code.
 */
#include "audio/ima_adpcm_codec.h"

#include <algorithm>

#include "base/little_endian.h"

namespace tactivo {

namespace {

constexpr std::int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the low three bits of a nibble: small differences shrink the step slowly, large ones
// raise it fast.
constexpr int kIndexChange[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kMaxStepIndex = 88;
constexpr int kChannelHeaderBytes = 4;  // first sample (int16), step index, reserved
constexpr int kWordBytes = 4;           // each channel's nibbles come in 4-byte words of 8 samples
constexpr int kMaxChannels = 8;

struct ChannelState {
    int predictor;
    int stepIndex;
};

// The difference is step/8 plus the parts of the step that bits 0 to 2 select, with bit 3 as the
// sign. From predictor 0 and index 0 (step 7), nibble 7 adds 0 + 1 + 3 + 7 = 11 and moves the
// index to 8. Both clamps are needed: one keeps the result in 16 bits, the other keeps the next
// table lookup in range.
std::int16_t DecodeNibble(ChannelState& state, int nibble) {
    int step = kStepTable[state.stepIndex];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    state.predictor += (nibble & 8) ? -diff : diff;
    state.predictor = std::clamp(state.predictor, -32768, 32767);
    state.stepIndex = std::clamp(state.stepIndex + kIndexChange[nibble & 7], 0, kMaxStepIndex);
    return static_cast<std::int16_t>(state.predictor);
}

class ImaAdpcmCodec : public Codec {
public:
    ImaAdpcmCodec(std::size_t blockBytes, std::int32_t blockFrames, int channels)
        : Codec(blockBytes, blockFrames, channels) {}

protected:
    std::int32_t DecodeBlock(const std::uint8_t* block, std::size_t bytes,
                             std::int16_t* out) override {
        const int channels = Channels();
        const std::int32_t frames = bytes == BlockBytes() ? BlockFrames() : PartialBlockFrames(bytes);
        ChannelState state[kMaxChannels];
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t* header = block + c * kChannelHeaderBytes;
            state[c].predictor = LeInt16(header);
            // The index comes straight from the file, so it is limited before it reaches
            // kStepTable.
            state[c].stepIndex = std::min<int>(header[2], kMaxStepIndex);
            out[c] = static_cast<std::int16_t>(state[c].predictor);
        }
        const std::uint8_t* data = block + channels * kChannelHeaderBytes;
        // Frame 0 came from the headers, so the words start at frame 1. data moves on by a whole
        // word even when count is below 8, which keeps the next channel aligned.
        for (std::int32_t first = 1; first < frames; first += 8) {
            const int count = std::min<std::int32_t>(8, frames - first);
            for (int c = 0; c < channels; ++c, data += kWordBytes) {
                for (int k = 0; k < count; ++k) {
                    // The low nibble of a byte is the earlier sample.
                    int nibble = (data[k / 2] >> ((k & 1) * 4)) & 0x0F;
                    out[(first + k) * channels + c] = DecodeNibble(state[c], nibble);
                }
            }
        }
        return frames;
    }

    // Words that are not there for every channel are dropped: 100 stereo bytes hold 8 of header
    // and 92 / 8 = 11 word pairs, so 1 + 88 = 89 frames.
    std::int32_t PartialBlockFrames(std::size_t bytes) const override {
        const std::size_t header = static_cast<std::size_t>(Channels()) * kChannelHeaderBytes;
        if (bytes < header) return 0;
        const std::size_t words = (bytes - header) / (static_cast<std::size_t>(Channels()) * kWordBytes);
        return static_cast<std::int32_t>(std::min<std::size_t>(1 + words * 8, BlockFrames()));
    }
};

}  // namespace

std::unique_ptr<Codec> MakeImaAdpcmCodec(const WaveFormat& format) {
    const int channels = format.channels;
    const int blockBytes = format.blockAlign;
    const int header = channels * kChannelHeaderBytes;
    // The channel count is tested first, so the remainder is not taken by zero; its upper limit is
    // the size of DecodeBlock's state array.
    if (format.bitsPerSample != 4 || channels < 1 || channels > kMaxChannels ||
        blockBytes <= header || (blockBytes - header) % (channels * kWordBytes) != 0) {
        return nullptr;
    }
    // A mono block of 256 bytes gives (256 - 4) / 4 * 8 + 1 = 505 frames.
    std::int32_t blockFrames = (blockBytes - header) / (channels * kWordBytes) * 8 + 1;
    // The record may give fewer samples a block than the block holds (never more).
    if (format.extra.size() >= 2) {
        int declared = Le16(format.extra.data());
        if (declared >= 1 && declared < blockFrames) blockFrames = declared;
    }
    return std::make_unique<ImaAdpcmCodec>(static_cast<std::size_t>(blockBytes), blockFrames, channels);
}

}  // namespace tactivo
