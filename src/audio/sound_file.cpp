#include "audio/sound_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "audio/acm_source.h"
#include "audio/file_handle.h"
#include "audio/g711_file_source.h"
#include "audio/mp3_source.h"
#include "audio/wave_file_source.h"
#include "audio/wave_format.h"
#include "base/little_endian.h"

namespace tactivo {

namespace {

constexpr std::uint32_t kMinFormatBytes = 16;
constexpr std::uint32_t kMaxFormatBytes = 8192;
constexpr std::uint32_t kFormatWithExtraSizeBytes = 18;
constexpr std::uint16_t kMinExtensibleExtraBytes = 22;
constexpr std::size_t kSubFormatOffset = 24;  // of the GUID within the format record
constexpr std::uint16_t kMaxChannels = 255;
constexpr std::uint32_t kMaxSampleRate = 196000;

// The standard sub-format GUIDs: the format code in the first four bytes, then a fixed tail.
constexpr std::uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                             0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint16_t kSubFormats[] = {kWaveFormatPcm, kWaveFormatIeeeFloat, kWaveFormatALaw,
                                         kWaveFormatMuLaw, kWaveFormatMsAdpcm};

bool IsId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct ChunkHeader {
    std::uint8_t id[4];
    std::uint32_t size;
};

// Every chunk id is four printable ASCII characters; anything else (the zeros of a sparse or
// damaged file, say) is no chunk, and the walk stops there instead of stepping over it.
bool IsChunkId(const std::uint8_t* id) {
    return std::all_of(id, id + 4, [](std::uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

// Reads chunk headers through a block read ahead, so that a file of many small chunks costs a
// system call per block rather than one per header.
class ChunkHeaderReader {
public:
    bool Read(FileHandle& file, ChunkHeader& header) {
        const std::int64_t at = file.Offset();
        if (at < start_ || at + 8 > start_ + static_cast<std::int64_t>(filled_)) {
            start_ = at;
            filled_ = file.ReadAt(at, block_.data(), block_.size());
        }
        const std::size_t from = static_cast<std::size_t>(at - start_);
        if (from + 8 > filled_) return false;
        std::memcpy(header.id, block_.data() + from, 4);
        header.size = Le32(block_.data() + from + 4);
        file.Skip(8);
        return IsChunkId(header.id);
    }

private:
    std::array<std::uint8_t, 4096> block_{};
    std::int64_t start_ = 0;
    std::size_t filled_ = 0;
};

// Chunks are padded to an even size; a padded size beyond the int32 range is corrupt.
bool SkipChunk(FileHandle& file, std::uint32_t size) {
    const std::int64_t padded = std::int64_t{size} + (size & 1);
    if (padded > 0x7FFFFFFF) return false;
    file.Skip(padded);
    return true;
}

// Finds the RIFF/WAVE form, stepping over any top-level chunks before it.
bool FindWaveForm(FileHandle& file) {
    for (;;) {
        std::uint8_t bytes[12];
        if (file.Read(bytes, sizeof bytes) != sizeof bytes) return false;
        if (IsId(bytes, "RIFF") && IsId(bytes + 8, "WAVE")) return true;
        // The 12 bytes were a chunk header and the first 4 bytes of its body.
        const std::uint32_t size = Le32(bytes + 4);
        const std::int64_t padded = std::int64_t{size} + (size & 1);
        if (padded <= 4) return false;
        file.Skip(padded - 4);
    }
}

void ApplyExtensibleSubFormat(WaveFormat& format, const std::uint8_t* record) {
    if (format.formatCode != kWaveFormatExtensible || format.extraSize < kMinExtensibleExtraBytes) {
        return;
    }
    const std::uint8_t* guid = record + kSubFormatOffset;
    if (std::memcmp(guid + 4, kSubFormatTail, sizeof kSubFormatTail) != 0 || Le16(guid + 2) != 0) {
        return;
    }
    for (std::uint16_t code : kSubFormats) {
        if (Le16(guid) == code) {
            format.formatCode = code;
            format.extraSize = 0;
            format.extra.clear();
            return;
        }
    }
}

bool ReadFormat(FileHandle& file, std::uint32_t size, WaveFormat& format) {
    if (size < kMinFormatBytes || size > kMaxFormatBytes) return false;
    // Zeroed past the chunk, so a short record reads as zero fields.
    std::array<std::uint8_t, kMaxFormatBytes + kFormatWithExtraSizeBytes> record{};
    if (file.Read(record.data(), size) != size) return false;
    // The pad byte of an odd-sized record, so the next chunk header is read where it is.
    if (size & 1) file.Skip(1);
    format.formatCode = Le16(&record[0]);
    format.channels = Le16(&record[2]);
    format.sampleRate = Le32(&record[4]);
    format.avgBytesPerSecond = Le32(&record[8]);
    format.blockAlign = Le16(&record[12]);
    format.bitsPerSample = Le16(&record[14]);
    format.extraSize = size < kFormatWithExtraSizeBytes ? 0 : Le16(&record[16]);
    const std::size_t present = size < kFormatWithExtraSizeBytes ? 0 : size - kFormatWithExtraSizeBytes;
    const auto* extra = &record[kFormatWithExtraSizeBytes];
    format.extra.assign(extra, extra + std::min<std::size_t>(present, format.extraSize));
    ApplyExtensibleSubFormat(format, record.data());
    return true;
}

SourceRef Failed(SourceStatus status) { return MakeSource<LSilentSource>(status); }

bool IsRefused(std::uint16_t code) {
    for (std::uint16_t refused : kRefusedWaveFormats) {
        if (code == refused) return true;
    }
    return false;
}

SourceRef PcmSource(FileHandle file, std::uint32_t dataBytes, const WaveFormat& format) {
    WaveEncoding encoding = WaveEncoding::kSigned32;
    if (format.bitsPerSample <= 8) {
        encoding = WaveEncoding::kUnsigned8;
    } else if (format.bitsPerSample <= 16) {
        encoding = WaveEncoding::kSigned16;
    } else if (format.bitsPerSample <= 24) {
        encoding = WaveEncoding::kSigned24;
    }
    return MakeSource<LWaveFileSource>(std::move(file), dataBytes, encoding,
                                       static_cast<std::int32_t>(format.sampleRate),
                                       static_cast<std::uint8_t>(format.channels));
}

// The file is positioned at the first byte of the data chunk.
SourceRef SourceForFormat(FileHandle file, std::uint32_t dataBytes, const WaveFormat& format) {
    const auto rate = static_cast<std::int32_t>(format.sampleRate);
    const auto channels = static_cast<std::uint8_t>(format.channels);
    switch (format.formatCode) {
        case kWaveFormatPcm:
            return PcmSource(std::move(file), dataBytes, format);
        case kWaveFormatIeeeFloat:
            if (format.bitsPerSample == 32 || format.bitsPerSample == 64) {
                WaveEncoding encoding =
                    format.bitsPerSample == 32 ? WaveEncoding::kFloat32 : WaveEncoding::kFloat64;
                return MakeSource<LWaveFileSource>(std::move(file), dataBytes, encoding, rate, channels);
            }
            return Failed(kSourceUnsupported);
        case kWaveFormatALaw:
            return MakeSource<LG711FileSource>(std::move(file), dataBytes, G711Law::kALaw, rate, channels);
        case kWaveFormatMuLaw:
            return MakeSource<LG711FileSource>(std::move(file), dataBytes, G711Law::kMuLaw, rate, channels);
        default:
            break;
    }
    if (IsRefused(format.formatCode)) return Failed(kSourceRefused);

    const std::int64_t dataStart = file.Offset();
    auto acm = std::make_unique<LAcmSource>(std::move(file), dataBytes, format);
    if (acm->IsUsable()) return SourceRef(std::move(acm));
    file = acm->TakeFile();
    acm.reset();
    if (format.formatCode != kWaveFormatMpegLayer3) return Failed(kSourceUnsupported);

    // Trailing chunks are not MPEG data: the stream ends with the data chunk when its size
    // was filled in.
    std::int64_t streamEnd = -1;
    if (dataBytes <= kUnfilledDataSizeAbove) streamEnd = dataStart + dataBytes;
    file.SeekTo(dataStart);
    auto mp3 = std::make_unique<LMp3Source>(std::move(file), streamEnd);
    if (!mp3->IsUsable()) return Failed(mp3->Status());
    return SourceRef(std::move(mp3));
}

}  // namespace

SourceRef OpenSoundFile(const std::u16string& path, std::size_t keepDecodedUpTo) {
    FileHandle file = FileHandle::OpenForReading(path);
    if (!file.IsOpen()) return Failed(kSourceCannotOpen);
    if (!FindWaveForm(file)) return Failed(kSourceMalformed);

    ChunkHeaderReader headers;
    ChunkHeader chunk{};
    do {
        if (!headers.Read(file, chunk)) return Failed(kSourceMalformed);
        if (IsId(chunk.id, "fmt ")) break;
        if (!SkipChunk(file, chunk.size)) return Failed(kSourceMalformed);
    } while (true);

    WaveFormat format;
    if (!ReadFormat(file, chunk.size, format)) return Failed(kSourceMalformed);

    // A "data" chunk before "fmt " was skipped above like any other, so such a file ends here.
    for (;;) {
        if (!headers.Read(file, chunk)) return Failed(kSourceMalformed);
        if (IsId(chunk.id, "data")) break;
        if (!SkipChunk(file, chunk.size)) return Failed(kSourceMalformed);
    }
    if (format.channels < 1 || format.channels > kMaxChannels || format.sampleRate < 1 ||
        format.sampleRate > kMaxSampleRate) {
        return Failed(kSourceMalformed);
    }
    // A data size never filled in follows a file that may still grow: read it as it goes.
    if (chunk.size > kUnfilledDataSizeAbove) keepDecodedUpTo = 0;
    return KeepDecoded(SourceForFormat(std::move(file), chunk.size, format), keepDecodedUpTo);
}

}  // namespace tactivo
