#pragma once

#include <cstdint>
#include <vector>

#include "audio/file_handle.h"
#include "audio/sound_source.h"

namespace tactivo {

// The six uncompressed sample encodings; they differ only in width and conversion.
enum class WaveEncoding : std::uint8_t {
    kUnsigned8,  // (b - 128) * 4096
    kSigned16,   // s * 16
    kSigned24,   // s >> 4
    kSigned32,   // (s + 2048) >> 12
    kFloat32,    // f * 524288, truncated
    kFloat64,    // d * 524272, truncated
};

int BytesPerSample(WaveEncoding encoding);

// Uncompressed WAVE data read straight from the file. Takes over a handle positioned at the
// first sample byte; the declared data size gives the length, or the file size when the size
// was never filled in.
class LWaveFileSource : public LSoundSource {
public:
    LWaveFileSource(FileHandle file, std::uint32_t declaredDataBytes, WaveEncoding encoding,
                    std::int32_t sampleRate, std::uint8_t channels);

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return length_; }
    void Seek(std::int32_t frame) override;

private:
    void Convert(const std::uint8_t* in, std::int32_t samples, Sample* out) const;

    FileHandle file_;
    std::int64_t dataStart_;    // file offset of the first sample byte
    std::int32_t position_ = 0;  // frames; negative before the start
    std::int32_t length_ = 0;   // frames
    std::int32_t frameBytes_;
    WaveEncoding encoding_;
    std::vector<std::uint8_t> scratch_;  // kMaxReadFrames frames, allocated once
};

}  // namespace tactivo
