/*
 * Plays companded 8-bit wave data by table lookup: two 256-entry tables are computed at compile
 * time, and the constructor picks the one for the file's law. Read turns file bytes into samples
 * and fills whatever the data does not cover with silence. position_ is the caller's frame count
 * and may lie before the start or past the end, while the file handle keeps its own byte offset.
 * Seek sets both, and Read relies on them staying in step.
 */
#include "audio/g711_file_source.h"

#include <algorithm>
#include <array>

#include "audio/frame_math.h"
#include "audio/wave_format.h"

namespace tactivo {

namespace {

// The largest A-law magnitude, 15 * 16384 + 270336 = 516096; mu-law stops at 513984.
constexpr std::int32_t kG711Peak = 0x7E000;

// Codes are stored inverted: 0xFF decodes to 0, and 0x80 to 15 * 16384 + 268224 = 513984.
constexpr Sample DecodeMuLaw(std::uint8_t code) {
    constexpr Sample kBias[8] = {0, 2112, 6336, 14784, 31680, 65408, 133056, 268224};
    std::uint8_t u = static_cast<std::uint8_t>(~code);
    int exponent = (u >> 4) & 7;
    Sample magnitude = (Sample{u & 0x0F} << (exponent + 7)) + kBias[exponent];
    return (u & 0x80) ? -magnitude : magnitude;
}

// After the XOR a set top bit means positive: 0xD5 gives a = 0x80 and so 128, while 0x55 gives
// -128. No code decodes to 0.
constexpr Sample DecodeALaw(std::uint8_t code) {
    constexpr Sample kStep[8] = {256, 256, 512, 1024, 2048, 4096, 8192, 16384};
    constexpr Sample kBias[8] = {128, 4224, 8448, 16896, 33792, 67584, 135168, 270336};
    std::uint8_t a = static_cast<std::uint8_t>(code ^ 0x55);
    int exponent = (a >> 4) & 7;
    Sample magnitude = Sample{a & 0x0F} * kStep[exponent] + kBias[exponent];
    return (a & 0x80) ? magnitude : -magnitude;
}

template <Sample (*Decode)(std::uint8_t)>
constexpr std::array<Sample, 256> MakeTable() {
    std::array<Sample, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = Decode(static_cast<std::uint8_t>(i));
    return table;
}

constexpr std::array<Sample, 256> kALawTable = MakeTable<DecodeALaw>();
constexpr std::array<Sample, 256> kMuLawTable = MakeTable<DecodeMuLaw>();

}  // namespace

Sample DecodeG711(G711Law law, std::uint8_t code) {
    return law == G711Law::kALaw ? kALawTable[code] : kMuLawTable[code];
}

LG711FileSource::LG711FileSource(FileHandle file, std::uint32_t declaredDataBytes, G711Law law,
                                 std::int32_t sampleRate, std::uint8_t channels)
    : LSoundSource(sampleRate, channels, kG711Peak),
      file_(std::move(file)),
      dataStart_(file_.Offset()),
      frameBytes_(channels),
      table_(law == G711Law::kALaw ? kALawTable.data() : kMuLawTable.data()) {
    // One byte a frame keeps the divisions here and in GetLength away from zero.
    if (frameBytes_ == 0) {
        SetStatus(kSourceMalformed);
        frameBytes_ = 1;
    }
    length_ = declaredDataBytes > kUnfilledDataSizeAbove ? -1 : ClampToInt32(declaredDataBytes / frameBytes_);
    // This is all the room Read has, so a single call may ask for at most kMaxReadFrames frames.
    scratch_.resize(static_cast<std::size_t>(kMaxReadFrames) * frameBytes_);
}

void LG711FileSource::Read(Sample* out, std::int32_t frames) {
    if (frames <= 0) return;
    const int channels = Channels();
    const std::int64_t end = static_cast<std::int64_t>(position_) + frames;  // the new position
    position_ = ClampToInt32(end);
    if (end <= 0) {
        std::fill_n(out, frames * channels, Sample{0});
        return;
    }
    // The request starts before frame 0: at position -100, 300 frames give end = 200, so 100
    // silent frames and then 200 from the file.
    if (end < frames) {
        auto silent = static_cast<std::int32_t>(frames - end);
        std::fill_n(out, silent * channels, Sample{0});
        out += silent * channels;
        frames = static_cast<std::int32_t>(end);
    }
    std::int64_t wanted = frames;
    // With a length of 1000, 300 frames from position 900 give end = 1200 and wanted = 100, which
    // keeps bytes after the data chunk from being decoded.
    if (length_ >= 0 && end > length_) wanted = std::max<std::int64_t>(0, length_ - end + frames);
    std::size_t bytes = file_.Read(scratch_.data(), static_cast<std::size_t>(wanted) * frameBytes_);
    for (std::size_t i = 0; i < bytes; ++i) out[i] = table_[scratch_[i]];
    // The rest, a partial last frame included, is silence.
    std::fill(out + bytes, out + static_cast<std::size_t>(frames) * channels, Sample{0});
}

std::int32_t LG711FileSource::GetLength() {
    if (length_ >= 0) return length_;
    return ClampToInt32(std::max<std::int64_t>(0, file_.Size() - dataStart_) / frameBytes_);
}

// Past the end the file stops at the length while position_ keeps the frame asked for; a negative
// frame leaves the file at the first sample byte.
void LG711FileSource::Seek(std::int32_t frame) {
    position_ = frame;
    std::int64_t frames = frame >= 1 ? std::min(frame, GetLength()) : 0;
    file_.SeekTo(dataStart_ + frames * frameBytes_);
}

}  // namespace tactivo
