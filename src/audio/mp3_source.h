#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/file_handle.h"
#include "audio/mp3_frame.h"
#include "audio/sound_source.h"

struct mpg123_handle_struct;

namespace tactivo {

// MPEG-1, MPEG-2 and MPEG-2.5 audio Layer III. The stream handling (region, tags, frame sync,
// frame count, gapless trimming, seeking) is ours; libmpg123 only decodes the frames we hand
// it, one at a time. 1.0 of the decoder's output is 524288 here.
//
// Positions count output frames from the first real sample: the decoder's 529-sample delay
// and, with the gapless flag, the encoder delay and padding of a LAME tag are trimmed.
// Seeking restarts decoding up to 23 frames before the target, so the bit reservoir and the
// synthesis state have filled by the time the target frame comes out. Neither Read nor Seek
// allocates.
class LMp3Source : public LSoundSource {
public:
    // A stand-alone MP3 file, decoded from offset 0. Status 4 when it cannot be opened.
    explicit LMp3Source(const std::u16string& path, bool gapless = true);
    // MPEG data inside another file: from the handle's offset to `streamEnd` (the end of the
    // file when negative).
    LMp3Source(FileHandle file, std::int64_t streamEnd, bool gapless = true);
    ~LMp3Source() override;

    void Read(Sample* out, std::int32_t frames) override;
    std::int32_t GetPosition() override { return position_; }
    std::int32_t GetLength() override { return length_; }
    void Seek(std::int32_t frame) override;

    bool IsVariableBitRate() const { return variableBitRate_; }
    std::int32_t EncoderDelay() const { return encoderDelay_; }
    std::int32_t EncoderPadding() const { return encoderPadding_; }

private:
    struct Stream;
    LMp3Source(Stream stream, bool gapless);

    // Finds the region, skips the tags and reads the first frame.
    static Stream Probe(FileHandle file, std::int64_t streamEnd);
    void CountFrames(const Stream& stream);
    // The frames from offset to the stream's end, counted one by one.
    std::int64_t WalkFrames(std::int64_t offset);
    bool OpenDecoder();
    // Decodes a silent frame, which leaves the decoder as a fresh one would be.
    void ResetDecoder();
    // Makes `frame` the next frame to decode, walking frame headers from the nearest
    // recorded offset.
    void Locate(std::int64_t frame);
    // The file offset of the next frame, resyncing when it is not where the last one ended;
    // -1 once the stream is lost.
    std::int64_t NextFrameOffset(Mp3FrameHeader& header);
    void RecordOffset(std::int64_t frame, std::int64_t offset);
    // Hands one frame to the decoder; returns the samples it wrote into decoded_.
    std::size_t DecodeFrame(const std::uint8_t* frame, std::size_t frameBytes);
    // Decodes the next frame into decoded_ (silence when the stream has ended early).
    void DecodeNextFrame();
    std::int64_t DecoderDelay() const;

    FileHandle file_;
    std::int64_t streamEnd_ = 0;        // file offset where the MPEG data ends
    std::int64_t firstFrameOffset_ = 0; // the first audio frame
    Mp3FrameHeader first_;              // of the stream's first frame
    std::int32_t samplesPerFrame_ = 1152;
    std::int64_t frameCount_ = 0;       // audio frames
    bool variableBitRate_ = false;
    bool gapless_;
    std::int32_t encoderDelay_ = 0;     // samples
    std::int32_t encoderPadding_ = 0;   // samples

    // Offsets of every indexStep_-th audio frame, reserved once.
    std::vector<std::int64_t> frameOffsets_;
    std::int64_t indexStep_ = 1;

    struct DecoderDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    std::unique_ptr<mpg123_handle_struct, DecoderDeleter> decoder_;
    std::vector<std::uint8_t> frameBytes_;  // one frame's bytes
    std::vector<std::uint8_t> silentFrame_;
    std::vector<Sample> decoded_;           // one decoded frame, interleaved
    std::int64_t nextFrame_ = 0;            // audio frame index
    std::int64_t nextOffset_ = -1;          // file offset expected for it; -1 when lost
    std::int32_t decodedStart_ = 0;         // frames of decoded_ already delivered
    std::int32_t decodedFill_ = 0;          // frames in decoded_

    std::int32_t position_ = 0;  // output frames; negative before the start
    std::int32_t length_ = 0;    // output frames
    bool atEnd_ = false;         // nothing left to decode before the length
};

}  // namespace tactivo
