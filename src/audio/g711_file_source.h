#pragma once

#include <cstdint>
#include <vector>

#include "audio/file_handle.h"
#include "audio/sound_source.h"

namespace tactivo {

enum class G711Law : std::uint8_t { kALaw, kMuLaw };

// ITU-T G.711 decoding to the internal scale (the standard 16-bit value times 16).
Sample DecodeG711(G711Law law, std::uint8_t code);

// A-law or mu-law WAVE data, one byte a sample. Takes over a handle positioned at the first
// sample byte. When the data chunk's size was never filled in, the length follows the file
// as it grows.
class LG711FileSource : public LSoundSource {
public:
    LG711FileSource(FileHandle file, std::uint32_t declaredDataBytes, G711Law law,
                    std::int32_t sampleRate, std::uint8_t channels);

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override;
    void Seek(std::int32_t frame) override;

private:
    FileHandle file_;
    std::int64_t dataStart_;     // file offset of the first sample byte
    std::int32_t frameBytes_;    // = channels
    std::int32_t position_ = 0;  // frames; negative before the start
    std::int32_t length_ = 0;    // frames; -1 when the data chunk gave no size
    const Sample* table_;        // 256 decoded values of the law
    std::vector<std::uint8_t> scratch_;  // kMaxReadFrames frames, allocated once
};

}  // namespace tactivo
