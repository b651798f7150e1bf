// Feeds arbitrary bytes to OpenSoundFile (and to the stand-alone MP3 source), reads each
// source to its end and then after seeks chosen by the input.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/mp3_source.h"
#include "audio/sound_file.h"

namespace {

using tactivo::LSoundSource;
using tactivo::Sample;

// Reading silence past a declared length of hours teaches nothing; stop well before.
constexpr std::int64_t kMaxFramesRead = 1 << 18;

std::u16string MemoryFilePath(const std::uint8_t* data, std::size_t size) {
    static int fd = memfd_create("tactivo-fuzz", 0);
    if (ftruncate(fd, 0) != 0) return u"";
    for (std::size_t done = 0; done < size;) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return u"";
        done += static_cast<std::size_t>(n);
    }
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return std::u16string(path.begin(), path.end());
}

void Exercise(LSoundSource& source, const std::uint8_t* data, std::size_t size) {
    static std::vector<Sample> buffer(static_cast<std::size_t>(tactivo::kMaxReadFrames) * 255);
    const std::int64_t length = source.GetLength();
    std::int64_t read = 0;
    // Uneven piece sizes, up to the largest a caller may ask.
    for (std::int32_t piece = 1; read < kMaxFramesRead && source.GetPosition() < source.GetLength();
         piece = piece * 3 % tactivo::kMaxReadFrames + 1) {
        source.Read(buffer.data(), piece);
        read += piece;
    }
    std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u;
    for (std::size_t i = 0; i < 4; ++i) {
        state = state * 1103515245u + 12345u + (size > i ? data[size - 1 - i] : 0);
        const std::int64_t span = length + 2000;
        const auto target = static_cast<std::int32_t>(static_cast<std::int64_t>(state % static_cast<std::uint32_t>(span)) - 1000);
        source.Seek(target);
        source.Read(buffer.data(), static_cast<std::int32_t>(state >> 20) % tactivo::kMaxReadFrames + 1);
        source.GetLength();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = MemoryFilePath(data, size);
    if (path.empty()) return 0;
    {
        tactivo::SourceRef source = tactivo::OpenSoundFile(path);
        Exercise(*source, data, size);
    }
    {
        tactivo::LMp3Source mp3(path);
        Exercise(mp3, data, size);
    }
    return 0;
}
