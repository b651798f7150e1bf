#pragma once

// Small builders for RIFF/WAVE files in memory, and for writing them where a test reads them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_source.h"

namespace tactivo::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutLe32(Bytes& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A chunk with its pad byte; `declaredSize` overrides the size field when given.
inline Bytes Chunk(const char* id, const Bytes& body, std::int64_t declaredSize = -1) {
    Bytes out(id, id + 4);
    PutLe32(out, static_cast<std::uint32_t>(declaredSize >= 0 ? declaredSize : body.size()));
    Append(out, body);
    if (body.size() & 1) out.push_back(0);
    return out;
}

struct FormatFields {
    std::uint16_t code = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
};

// A WAVEFORMATEX record: 16 bytes, then the extra size and bytes when `withExtraSize`.
inline Bytes FormatRecord(const FormatFields& f, bool withExtraSize = false, const Bytes& extra = {}) {
    Bytes out;
    PutLe16(out, f.code);
    PutLe16(out, f.channels);
    PutLe32(out, f.rate);
    PutLe32(out, f.rate * f.blockAlign);
    PutLe16(out, f.blockAlign);
    PutLe16(out, f.bits);
    if (withExtraSize) {
        PutLe16(out, static_cast<std::uint32_t>(extra.size()));
        Append(out, extra);
    }
    return out;
}

// "RIFF" size "WAVE" followed by the chunks.
inline Bytes RiffWave(const std::vector<Bytes>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) Append(body, c);
    Bytes out{'R', 'I', 'F', 'F'};
    PutLe32(out, static_cast<std::uint32_t>(body.size()));
    Append(out, body);
    return out;
}

inline Bytes Le16Samples(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (std::int16_t s : samples) PutLe16(out, static_cast<std::uint16_t>(s));
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::u16string U16(const std::filesystem::path& path) { return path.u16string(); }

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(TACTIVO_FIXTURES_DIR) / name;
}

// The 16-bit little-endian samples of a reference file, on the internal scale.
inline std::vector<Sample> ReferenceSamples(const std::string& name) {
    Bytes bytes = ReadFileBytes(Fixture(name));
    std::vector<Sample> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = Sample{static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8)} * 16;
    }
    return out;
}

// Reads `frames` frames in pieces the read contract allows.
inline std::vector<Sample> ReadFrames(LSoundSource& source, std::int64_t frames) {
    std::vector<Sample> out(static_cast<std::size_t>(frames) * source.Channels());
    for (std::int64_t done = 0; done < frames;) {
        auto n = static_cast<std::int32_t>(std::min<std::int64_t>(kMaxReadFrames, frames - done));
        source.Read(out.data() + done * source.Channels(), n);
        done += n;
    }
    return out;
}

}  // namespace tactivo::test
