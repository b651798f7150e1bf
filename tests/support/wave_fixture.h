#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_text.h"

namespace tactivo::test {

// The bytes of a canonical 16-bit PCM RIFF/WAVE file (interleaved samples).
inline std::string Wave16Bytes(std::int32_t rateHz, int channels,
                               const std::vector<std::int16_t>& samples) {
    std::string out;
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rateHz));
    u32(static_cast<std::uint32_t>(rateHz) * blockAlign);
    u16(blockAlign);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

// Writes a canonical 16-bit PCM RIFF/WAVE file (interleaved samples).
inline void WriteWave16(const std::filesystem::path& path, std::int32_t rateHz, int channels,
                        const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = Wave16Bytes(rateHz, channels, samples);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A mono tone of the given length, loud enough to tell apart from silence.
inline std::vector<std::int16_t> ToneSamples(std::int32_t frames, std::int32_t rateHz,
                                             double hz = 440.0, double amplitude = 12000.0) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (std::int32_t i = 0; i < frames; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(amplitude * std::sin(2.0 * M_PI * hz * i / rateHz));
    }
    return samples;
}

// The samples of a canonical 16-bit PCM WAVE file with a 44-byte header.
inline std::vector<std::int16_t> ReadWave16Samples(const std::filesystem::path& path) {
    const std::string bytes = ReadFileText(path);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                    (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return samples;
}

}  // namespace tactivo::test

namespace tactivo::test {

// A short mono click that every sound slot accepts (well under a quarter of a second); frames
// tell two of them apart.
inline std::string UsableWaveBytes(std::int32_t frames = 2205) {
    return Wave16Bytes(44100, 1, ToneSamples(frames, 44100));
}

}  // namespace tactivo::test
