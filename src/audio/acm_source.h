#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/codec.h"
#include "audio/file_handle.h"
#include "audio/sound_source.h"
#include "audio/wave_format.h"

namespace tactivo {

// Compressed WAVE data decoded through the codec layer to 16-bit PCM. Takes over a handle
// positioned at the first data byte. The exact length is known only once decoding has met the
// end of the data; until then GetLength estimates it from the bytes left.
// Status 5 when no codec decodes the encoding; OpenSoundFile then takes the file back.
class LAcmSource : public LSoundSource {
public:
    LAcmSource(FileHandle file, std::uint32_t declaredDataBytes, const WaveFormat& format);

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override;
    // Restarts the codec (which may allocate) and decodes forward from a block before `frame`.
    void Seek(std::int32_t frame) override;

    // Gives the file back, for a caller that found the source unusable.
    FileHandle TakeFile() { return std::move(file_); }

private:
    // Read with `out` allowed to be null, so Seek can decode and drop.
    void ReadFrames(Sample* out, std::int32_t frames);
    // Delivers decoded frames after the position has moved past them.
    void Deliver(Sample* out, std::int32_t frames);
    // Fills the output buffer from the file; false once the data has ended.
    bool Decode();
    void RestartStream();

    FileHandle file_;
    std::int64_t dataStart_;         // file offset of the first data byte
    std::int64_t sourceDataBytes_;   // from the data chunk, or the rest of the file
    std::int64_t consumedBytes_ = 0; // read from the file so far
    std::unique_ptr<Codec> codec_;
    std::vector<std::uint8_t> sourceBuffer_;  // whole blocks that decode to <= kMaxReadFrames
    std::size_t sourceFill_ = 0;              // bytes buffered
    std::vector<std::int16_t> outputBuffer_;  // kMaxReadFrames 16-bit frames
    std::int32_t outputStart_ = 0;            // frames already delivered from the buffer
    std::int32_t outputFill_ = 0;             // frames in the buffer
    std::int32_t position_ = 0;               // frames; negative before the start
    std::int32_t exactLength_ = -1;           // frames; -1 until the end of the data was met
};

}  // namespace tactivo
