#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/file_handle.h"

namespace tactivo {

// The facts of one MPEG audio Layer III frame header.
struct Mp3FrameHeader {
    std::uint8_t raw[4] = {};
    std::uint8_t versionBits = 0;   // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    std::uint8_t rateIndex = 0;
    bool crc = false;               // two CRC bytes follow the header
    bool padded = false;
    bool mono = false;
    std::int32_t bitRate = 0;       // bits a second
    std::int32_t sampleRate = 0;    // Hz
    std::int32_t frameBytes = 0;    // header included
    std::int32_t samplesPerFrame = 0;
    std::int32_t sideInfoBytes = 0;

    bool IsMpeg1() const { return versionBits == 3; }
    // The offset within the frame where the side information ends.
    std::int32_t SideInfoEnd() const { return 4 + (crc ? 2 : 0) + sideInfoBytes; }
    // Frames of one stream keep version, sample rate and mono/stereo.
    bool Matches(const Mp3FrameHeader& other) const {
        return versionBits == other.versionBits && rateIndex == other.rateIndex && mono == other.mono;
    }
};

inline constexpr std::int32_t kMp3HeaderBytes = 4;
inline constexpr std::int32_t kMp3MaxFrameBytes = 1441;  // 320 kbit/s at 32 kHz, padded
inline constexpr std::int64_t kMp3SyncSearchBytes = 65535;

// Parses 4 bytes; false unless they are a Layer III header with a usable bit rate and rate.
bool ParseMp3FrameHeader(const std::uint8_t* bytes, Mp3FrameHeader& header);

// The size of the ID3v2 tag starting at `bytes` (10 readable bytes), or 0 when there is none
// or its header is malformed.
std::int64_t Id3v2TagBytes(const std::uint8_t* bytes);

// Searches from `from` (before `end`) at most kMp3SyncSearchBytes for a frame header, stepping
// over ID3v2 tags; with `like`, only a frame of the same stream counts. Returns the offset,
// or -1. Never allocates.
std::int64_t FindMp3Frame(const FileHandle& file, std::int64_t from, std::int64_t end,
                          const Mp3FrameHeader* like, Mp3FrameHeader& found);

// What a stream's first frame may carry instead of audio.
struct Mp3InfoHeader {
    enum class Kind : std::uint8_t { kNone, kXing, kInfo, kVbri };
    Kind kind = Kind::kNone;
    bool hasFrameCount = false;
    std::uint32_t frameCount = 0;  // audio frames, the header's own frame not included
    bool hasLameTag = false;
    std::int32_t encoderDelay = 0;    // samples
    std::int32_t encoderPadding = 0;  // samples
};

// Reads a "Xing", "Info" or "VBRI" header and a LAME tag from the bytes of a first frame.
Mp3InfoHeader ParseMp3InfoHeader(const std::uint8_t* frame, std::size_t frameBytes,
                                 const Mp3FrameHeader& header);

// True when the frame's side information is all zero: a header frame, not audio.
bool HasEmptySideInfo(const std::uint8_t* frame, std::size_t frameBytes, const Mp3FrameHeader& header);

}  // namespace tactivo
