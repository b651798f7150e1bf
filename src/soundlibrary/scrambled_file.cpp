/*
 * Converts files between plain and scrambled form in blocks, so memory use does not grow with file
 * size. UnscrambleFile steps over the header and ScrambleFile writes it; both then pass the
 * payload through CopyScrambled. Output goes to a ReplacingFile, and Commit comes only after the
 * last byte has been written.
 */
#include "soundlibrary/scrambled_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/replacing_file.h"
#include "base/unique_fd.h"

namespace tactivo {

namespace {

// Bytes moved at a time.
constexpr std::size_t kBlockBytes = 1000;

// Reads up to size bytes, retrying interrupted reads; -1 on an error.
ssize_t ReadSome(int fd, std::uint8_t* data, std::size_t size) {
    while (true) {
        const ssize_t got = ::read(fd, data, size);
        // errno means something only after a failed read, so the result is tested first.
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Copies from the source's current position to the target, each byte through the scramble.
bool CopyScrambled(int from, ReplacingFile& to, std::uint8_t scrambleByte) {
    std::array<std::uint8_t, kBlockBytes> block{};
    while (true) {
        const ssize_t got = ReadSome(from, block.data(), block.size());
        if (got < 0) return false;
        if (got == 0) return true;
        // A read may fill only part of the block; the span leaves out the bytes behind it, which
        // are left from an earlier round.
        const std::span<std::uint8_t> bytes(block.data(), static_cast<std::size_t>(got));
        ScrambleBytes(bytes, scrambleByte);
        if (!to.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
            return false;
        }
    }
}

UniqueFd OpenForReading(const std::filesystem::path& path) {
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

}  // namespace

void ScrambleBytes(std::span<std::uint8_t> bytes, std::uint8_t scrambleByte) {
    // With the default byte, 0x41 becomes 0xE4, and 0xE4 becomes 0x41 again.
    for (std::uint8_t& byte : bytes) byte ^= scrambleByte;
}

bool UnscrambleFile(const std::filesystem::path& source, const std::filesystem::path& target,
                    std::uint8_t scrambleByte) {
    const UniqueFd in = OpenForReading(source);
    ReplacingFile out(target);
    if (!in || !out.Open()) return false;
    // The header is skipped unread; a shorter file has no payload.
    std::array<std::uint8_t, kScrambleHeaderBytes> header{};
    std::size_t skipped = 0;
    // A read may return fewer bytes than asked for, say 10 and then 5, so the loop counts up to
    // the full header; otherwise header bytes would end up in the payload.
    while (skipped < header.size()) {
        const ssize_t got = ReadSome(in.Get(), header.data() + skipped, header.size() - skipped);
        if (got < 0) return false;
        if (got == 0) return out.Commit();
        skipped += static_cast<std::size_t>(got);
    }
    return CopyScrambled(in.Get(), out, scrambleByte) && out.Commit();
}

bool ScrambleFile(const std::filesystem::path& source, const std::filesystem::path& target,
                  std::uint8_t scrambleByte) {
    const UniqueFd in = OpenForReading(source);
    ReplacingFile out(target);
    if (!in || !out.Open()) return false;
    // The order matters: header, payload, then Commit, and a failure at one step keeps the later
    // ones from running.
    return out.Write(kScrambleHeader) && CopyScrambled(in.Get(), out, scrambleByte) &&
           out.Commit();
}

}  // namespace tactivo
