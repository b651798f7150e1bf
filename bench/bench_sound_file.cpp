// Decoding speed of the sound file readers, in frames a second.
//   build/bench/bench_sound_file

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_file.h"

namespace {

using tactivo::Sample;
using Bytes = std::vector<std::uint8_t>;

// Lowest byte first, as RIFF fields need: PutLe(out, 44100, 4) adds 44 AC 00 00 in hex. A count
// above 4 would shift past the 32 bits of v, which is undefined.
void PutLe(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A WAVE file of one second of 44.1 kHz stereo in the given uncompressed encoding.
std::filesystem::path MakeWave(const std::string& name, std::uint16_t code, std::uint16_t bits) {
    const std::uint32_t rate = 44100;
    const std::uint16_t channels = 2;
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    Bytes data;
    for (std::uint32_t f = 0; f < rate; ++f) {
        // 0.0627 radians a frame is about 440 Hz at this rate, with peaks at half of full scale.
        const double v = 0.5 * std::sin(f * 0.0627);
        for (int c = 0; c < channels; ++c) {
            // The int16_t step keeps a negative sample's two's complement in the low 16 bits,
            // which is what PutLe writes.
            if (code == 1) PutLe(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(v * 32767)), 2);
            if (code == 3) {
                float x = static_cast<float>(v);
                std::uint32_t u;
                std::memcpy(&u, &x, 4);
                PutLe(data, u, 4);
            }
            // Nothing is encoded here: any byte is a valid mu-law code, and as 31 is odd each
            // channel passes through all 256 of them every 256 frames.
            if (code == 7) data.push_back(static_cast<std::uint8_t>(f * 31 + c));
        }
    }
    Bytes file{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36, so pcm16 stores 36 + 176400.
    PutLe(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    for (char ch : std::string("WAVEfmt ")) file.push_back(static_cast<std::uint8_t>(ch));
    PutLe(file, 16, 4);
    PutLe(file, code, 2);
    PutLe(file, channels, 2);
    PutLe(file, rate, 4);
    PutLe(file, rate * blockAlign, 4);
    PutLe(file, blockAlign, 2);
    PutLe(file, bits, 2);
    for (char ch : std::string("data")) file.push_back(static_cast<std::uint8_t>(ch));
    PutLe(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    const auto path = std::filesystem::temp_directory_path() / ("tactivo-bench-" + name + ".wav");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(TACTIVO_SOURCE_DIR) / "tests" / "fixtures" / name;
}

// Reads the whole source again and again, 4096 frames a call as the player does.
void DecodeFile(benchmark::State& state, const std::filesystem::path& path) {
    tactivo::SourceRef source = tactivo::OpenSoundFile(path.u16string());
    if (!source->IsUsable()) {
        state.SkipWithError("cannot open the file");
        return;
    }
    constexpr std::int32_t kPiece = 4096;
    std::vector<Sample> buffer(static_cast<std::size_t>(kPiece) * source->Channels());
    const std::int32_t length = source->GetLength();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Without the rewind, each pass after the first would start beyond the end of the sound.
        source->Seek(0);
        // The last read may run past the end: 44100 frames take 11 reads, which ask for 956 frames
        // too many, yet only length is counted below.
        for (std::int32_t done = 0; done < length; done += kPiece) {
            source->Read(buffer.data(), kPiece);
        }
        benchmark::DoNotOptimize(buffer.data());
        frames += length;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// The macro evaluates its arguments inside the registered function, so the file is written anew
// whenever the library calls it, ahead of the timed loop.
BENCHMARK_CAPTURE(DecodeFile, pcm16, MakeWave("pcm16", 1, 16));
BENCHMARK_CAPTURE(DecodeFile, float32, MakeWave("float32", 3, 32));
BENCHMARK_CAPTURE(DecodeFile, mulaw, MakeWave("mulaw", 7, 8));
BENCHMARK_CAPTURE(DecodeFile, ima_adpcm, Fixture("ima_adpcm_stereo.wav"));
BENCHMARK_CAPTURE(DecodeFile, ms_adpcm, Fixture("ms_adpcm_stereo.wav"));
BENCHMARK_CAPTURE(DecodeFile, mp3, Fixture("mp3_in_wave.wav"));

}  // namespace
