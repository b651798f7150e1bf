/*
 * Decodes 4-byte Layer III headers into frame facts, finds the next such header in a file, and
 * reads the info header a first frame may hold. The functions keep no state between calls.
 * ParseMp3FrameHeader comes first: FindMp3Frame runs it on its candidates, with Id3v2TagBytes
 * giving the length of a tag to jump, and the two first-frame readers need the header it filled to
 * know where the side information ends.
 */
#include "audio/mp3_frame.h"

#include <algorithm>
#include <cstring>

namespace tactivo {

namespace {

// Layer III bit rates in kbit/s by index, for MPEG-1 and for MPEG-2 / 2.5.
constexpr std::int16_t kBitRatesMpeg1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                             112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::int16_t kBitRatesMpeg2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                             64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::int32_t kSampleRatesMpeg1[3] = {44100, 48000, 32000};
constexpr std::int32_t kLayer3Bits = 1;
constexpr std::uint8_t kMono = 3;
constexpr std::int32_t kVbriOffset = 36;  // from the frame start, whatever the mode
constexpr std::int32_t kVbriFrameCountOffset = 14;
constexpr std::size_t kLameDelayOffset = 21;
constexpr std::size_t kId3HeaderBytes = 10;

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

// On false, `header` is left untouched, as the tests come before the first write.
bool ParseMp3FrameHeader(const std::uint8_t* bytes, Mp3FrameHeader& header) {
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
    const std::uint8_t versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitRateIndex = bytes[2] >> 4;
    const std::uint8_t rateIndex = (bytes[2] >> 2) & 3;
    // Version 1 is reserved: no rate table exists for it.
    if (versionBits == 1 || layerBits != kLayer3Bits || bitRateIndex == 0 || bitRateIndex == 15 ||
        rateIndex >= 3) {
        // Bit rate indexes 0 and 15 hold 0 in the tables; an unpadded frame would then measure 0
        // bytes, and a walk by frameBytes would stand still.
        return false;
    }
    std::memcpy(header.raw, bytes, sizeof header.raw);
    header.versionBits = versionBits;
    header.rateIndex = rateIndex;
    header.crc = (bytes[1] & 1) == 0;
    header.padded = (bytes[2] & 2) != 0;
    header.mono = (bytes[3] >> 6) == kMono;
    const bool mpeg1 = header.IsMpeg1();
    header.bitRate = (mpeg1 ? kBitRatesMpeg1 : kBitRatesMpeg2)[bitRateIndex] * 1000;
    // MPEG-2 halves and MPEG-2.5 quarters the MPEG-1 rate: 44100 becomes 22050 or 11025.
    const int rateShift = versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2;
    header.sampleRate = kSampleRatesMpeg1[rateIndex] >> rateShift;
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    // Rounded down before padding: 144 * 128000 / 44100 gives 417, or 418 padded. The largest
    // result, 1440 + 1, is kMp3MaxFrameBytes, which callers use as their buffer size.
    header.frameBytes = (mpeg1 ? 144 : 72) * header.bitRate / header.sampleRate + (header.padded ? 1 : 0);
    header.sideInfoBytes = mpeg1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
    return true;
}

std::int64_t Id3v2TagBytes(const std::uint8_t* bytes) {
    if (std::memcmp(bytes, "ID3", 3) != 0 || bytes[3] == 0xFF || bytes[4] == 0xFF) return 0;
    std::int64_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (bytes[i] & 0x80) return 0;
        // Seven bits a byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, and the tag header makes it 267.
        size = size << 7 | bytes[i];
    }
    return size + static_cast<std::int64_t>(kId3HeaderBytes);
}

std::int64_t FindMp3Frame(const FileHandle& file, std::int64_t from, std::int64_t end,
                          const Mp3FrameHeader* like, Mp3FrameHeader& found) {
    constexpr std::size_t kWindow = 4096;
    // The window reaches far enough past its last search position to see a whole tag header.
    std::uint8_t window[kWindow + kId3HeaderBytes];
    // Counts tested positions only; bytes jumped as a tag do not use up the limit.
    std::int64_t searched = 0;
    std::int64_t offset = from;
    while (searched < kMp3SyncSearchBytes && offset < end) {
        const auto want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(sizeof window), end - offset));
        const std::size_t got = file.ReadAt(offset, window, want);
        if (got < static_cast<std::size_t>(kMp3HeaderBytes)) return -1;
        // After a short read the last position still has 4 bytes: 100 bytes give 97 positions, the
        // last header at 96..99.
        const std::size_t positions = got == sizeof window ? kWindow : got - kMp3HeaderBytes + 1;
        bool skippedTag = false;
        for (std::size_t i = 0; i < positions && searched < kMp3SyncSearchBytes; ++i, ++searched) {
            if (window[i] == 'I' && i + kId3HeaderBytes <= got) {
                if (const std::int64_t tag = Id3v2TagBytes(window + i)) {
                    // A tag has at least 10 bytes, so this always moves the search forward; the
                    // next window starts right behind the tag.
                    offset += static_cast<std::int64_t>(i) + tag;
                    skippedTag = true;
                    break;
                }
            }
            Mp3FrameHeader header;
            if (window[i] == 0xFF && ParseMp3FrameHeader(window + i, header) &&
                (like == nullptr || header.Matches(*like))) {
                // Only the header's 4 bytes are known to lie before `end`; the frame's body may
                // reach past it.
                found = header;
                return offset + static_cast<std::int64_t>(i);
            }
        }
        if (skippedTag) continue;
        // A short window was the last one. The tag case must be handled before this, because a
        // jump needs a new read even when the window was short.
        if (got < sizeof window) return -1;
        offset += static_cast<std::int64_t>(positions);
    }
    return -1;
}

Mp3InfoHeader ParseMp3InfoHeader(const std::uint8_t* frame, std::size_t frameBytes,
                                 const Mp3FrameHeader& header) {
    Mp3InfoHeader info;
    auto fits = [frameBytes](std::size_t at, std::size_t bytes) { return at + bytes <= frameBytes; };
    const auto xing = static_cast<std::size_t>(header.SideInfoEnd());
    if (fits(xing, 8) && (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
        info.kind = frame[xing] == 'X' ? Mp3InfoHeader::Kind::kXing : Mp3InfoHeader::Kind::kInfo;
        const std::uint32_t flags = Be32(frame + xing + 4);
        // The optional fields follow in flag order, and each one present shifts the rest: with all
        // four, a LAME tag starts at xing + 8 + 112.
        std::size_t at = xing + 8;
        if (flags & 1) {
            if (!fits(at, 4)) return info;
            info.hasFrameCount = true;
            info.frameCount = Be32(frame + at);
            at += 4;
        }
        if (flags & 2) at += 4;    // stream bytes
        if (flags & 4) at += 100;  // seek table
        if (flags & 8) at += 4;    // quality
        if (fits(at, kLameDelayOffset + 3) && std::memcmp(frame + at, "LAME", 4) == 0) {
            // Version text, quality, low-pass and preset are there too; nothing here needs them.
            const std::uint8_t* delay = frame + at + kLameDelayOffset;
            info.hasLameTag = true;
            // Two 12-bit numbers share three bytes: 0x24 0x03 0x1B gives a delay of 0x240 = 576
            // and a padding of 0x31B = 795.
            info.encoderDelay = delay[0] << 4 | delay[1] >> 4;
            info.encoderPadding = (delay[1] & 0x0F) << 8 | delay[2];
        }
        return info;
    }
    if (fits(kVbriOffset, kVbriFrameCountOffset + 4) && std::memcmp(frame + kVbriOffset, "VBRI", 4) == 0) {
        info.kind = Mp3InfoHeader::Kind::kVbri;
        info.hasFrameCount = true;
        info.frameCount = Be32(frame + kVbriOffset + kVbriFrameCountOffset);
    }
    return info;
}

bool HasEmptySideInfo(const std::uint8_t* frame, std::size_t frameBytes, const Mp3FrameHeader& header) {
    // The CRC is left out of the test, as it may be nonzero over empty side information.
    const auto begin = static_cast<std::size_t>(4 + (header.crc ? 2 : 0));
    const auto end = static_cast<std::size_t>(header.SideInfoEnd());
    if (end > frameBytes) return false;
    return std::all_of(frame + begin, frame + end, [](std::uint8_t b) { return b == 0; });
}

}  // namespace tactivo
