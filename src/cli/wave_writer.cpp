/*
 * Puts a 44-byte header and then little-endian 16-bit samples into an output file. Open works out
 * the header sizes from the announced frame count and sets bytesLeft_; Write counts that down, and
 * Commit goes through only when it has reached zero. A failed step stores its message in error_
 * and discards the output, and the destructor discards too, so a caller has to Commit to finish
 * the file.
 */
#include "cli/wave_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "audio/wave_format.h"
#include "base/unique_fd.h"

namespace tactivo::cli {
namespace {

constexpr std::uint32_t kHeaderBytesAfterSize = 36;  // "WAVE", the fmt chunk, the data chunk head
constexpr std::uint16_t kBitsPerSample = 16;

constexpr std::size_t kHeaderBytes = 44;

// Fills the canonical 44-byte header, little-endian, front to back.
class HeaderBuilder {
public:
    void U16(std::uint16_t v) {
        bytes_[at_++] = static_cast<unsigned char>(v & 0xFF);
        bytes_[at_++] = static_cast<unsigned char>(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // The array type takes exactly four characters plus the terminator, which is not copied.
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<unsigned char>(tag[i]);
    }
    const unsigned char* data() const { return bytes_.data(); }

private:
    // Nothing checks at_ against this size. Open fills it exactly: four tags (16 bytes), five U32
    // (20) and four U16 (8) make 44.
    std::array<unsigned char, kHeaderBytes> bytes_{};
    std::size_t at_ = 0;
};

bool WriteBytes(int fd, const unsigned char* bytes, std::size_t count) {
    return WriteAll(fd, std::string_view(reinterpret_cast<const char*>(bytes), count));
}

}  // namespace

WaveWriter::~WaveWriter() { Discard(); }

std::uint64_t WaveWriter::MaxFrames(int channels) {
    const std::uint64_t bytesPerFrame = static_cast<std::uint64_t>(channels) * 2;
    // The RIFF size field counts 36 header bytes besides the data, hence the subtraction. For
    // stereo this gives 4294967259 / 4 = 1073741814 frames. channels must not be 0, which Open
    // rules out first.
    return (0xFFFFFFFFull - kHeaderBytesAfterSize) / bytesPerFrame;
}

bool WaveWriter::Open(const std::string& path, std::int32_t rateHz, int channels,
                      std::uint64_t frames) {
    Discard();
    error_.clear();
    path_ = path;
    if (channels < 1 || rateHz <= 0) return Refuse("no audio format for '" + path + "'");
    if (frames > MaxFrames(channels)) {
        return Refuse("too many frames for a WAVE file: " + std::to_string(frames));
    }

    if (!output_.Open(path)) return Fail("cannot write '" + path + "'");

    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    // Fits 32 bits because of the MaxFrames check. 48000 stereo frames give 48000 * 4 = 192000
    // data bytes and a RIFF size of 192036.
    const auto dataBytes = static_cast<std::uint32_t>(frames * blockAlign);
    HeaderBuilder header;
    header.Tag("RIFF");
    header.U32(kHeaderBytesAfterSize + dataBytes);
    header.Tag("WAVE");
    header.Tag("fmt ");
    header.U32(16);
    header.U16(kWaveFormatPcm);
    header.U16(static_cast<std::uint16_t>(channels));
    header.U32(static_cast<std::uint32_t>(rateHz));
    header.U32(static_cast<std::uint32_t>(rateHz) * blockAlign);
    header.U16(blockAlign);
    header.U16(kBitsPerSample);
    header.Tag("data");
    header.U32(dataBytes);
    bytesLeft_ = dataBytes;
    if (!WriteBytes(output_.Fd(), header.data(), kHeaderBytes)) return Fail("cannot write '" + path + "'");
    return true;
}

bool WaveWriter::Write(const std::int16_t* samples, std::size_t count) {
    if (output_.Fd() < 0) return false;
    // Checked before anything is written, so the data cannot outgrow the sizes already in the
    // header.
    if (count * 2 > bytesLeft_) return Refuse("more samples than announced for '" + path_ + "'");
    if constexpr (std::endian::native == std::endian::little) {
        // The file's byte order already: straight from the caller's buffer.
        if (!WriteBytes(output_.Fd(), reinterpret_cast<const unsigned char*>(samples), count * 2)) {
            return Fail("cannot write '" + path_ + "'");
        }
        bytesLeft_ -= count * 2;
        return true;
    }
    // Other machines swap through this buffer, 4096 samples at a time: 10000 samples go out as
    // 4096, 4096 and 1808.
    unsigned char bytes[2 * 4096];
    while (count > 0) {
        const std::size_t chunk = count < 4096 ? count : 4096;
        for (std::size_t i = 0; i < chunk; ++i) {
            const auto v = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
        }
        if (!WriteBytes(output_.Fd(), bytes, chunk * 2)) return Fail("cannot write '" + path_ + "'");
        samples += chunk;
        count -= chunk;
        bytesLeft_ -= chunk * 2;
    }
    return true;
}

bool WaveWriter::Commit() {
    if (output_.Fd() < 0) return false;
    // The header already promises the full data size, so a short file would contradict it.
    if (bytesLeft_ != 0) return Refuse("fewer samples than announced for '" + path_ + "'");
    if (!output_.Commit()) return Fail("cannot write '" + path_ + "'");
    return true;
}

bool WaveWriter::Fail(const std::string& what) {
    // errno still holds the failed call's reason here.
    error_ = what + ": " + std::strerror(errno);
    // Comes after the message is built, since cleaning up may overwrite errno.
    Discard();
    return false;
}

bool WaveWriter::Refuse(const std::string& what) {
    error_ = what;
    Discard();
    return false;
}

void WaveWriter::Discard() { output_.Discard(); }

}  // namespace tactivo::cli
