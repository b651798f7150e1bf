/*
 * Reads one text line from a socket without taking any byte that follows it. Each round waits for
 * data, peeks at a small piece, looks for the newline and then consumes only what belongs to the
 * line. Whatever comes after the line stays in the socket for the next reader.
 */
#include "net/read_line.h"

#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "net/socket.h"

namespace tactivo {

namespace {

// Consumes exactly `count` bytes that a peek has shown to be waiting.
bool Consume(int socket, std::size_t count) {
    // The buffer holds one piece, so count must not exceed kLinePieceBytes; ReadLine passes at
    // most what it peeked.
    std::array<char, kLinePieceBytes> discard{};
    while (count > 0) {
        const ssize_t n = ::recv(socket, discard.data(), count, MSG_DONTWAIT);
        if (n > 0) {
            count -= static_cast<std::size_t>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TaskResult ReadLine(TaskControl& task, int socket, std::int32_t timeoutMs, std::string& line,
                   LineLimit limit) {
    line.clear();
    bool anyByte = false;
    std::array<char, kLinePieceBytes> piece{};
    for (;;) {
        if (const TaskResult waited = WaitUntilReadable(task, socket, timeoutMs); waited != TaskResult::kOk)
            return waited;
        const std::ptrdiff_t peeked = PeekSocket(socket, piece);
        if (peeked < 0) {
            // Readiness can turn out to be stale; with nothing to read after all, the wait starts
            // again.
            if (errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return TaskResult::kFailed;
        }
        if (peeked == 0) return anyByte ? TaskResult::kOk : TaskResult::kFailed;
        std::string_view text(piece.data(), static_cast<std::size_t>(peeked));
        const auto newline = text.find('\n');
        const bool ends = newline != std::string_view::npos;
        if (ends) text = text.substr(0, newline + 1);
        if (!Consume(socket, text.size())) return TaskResult::kFailed;
        anyByte = true;
        if (text.ends_with('\n')) text.remove_suffix(1);
        // Done for each piece, so a "\r\n" split over two peeks still loses both characters.
        if (text.ends_with('\r')) text.remove_suffix(1);
        if (limit == LineLimit::kKeepStart) {
            // Past the limit the pieces are still consumed but no longer stored, so the next call
            // starts at a new line and memory stays bounded.
            if (line.size() < kMaxLineChars)
                line.append(text.substr(0, kMaxLineChars - line.size()));
        } else {
            if (line.size() + text.size() > kMaxLongLineChars) return TaskResult::kFailed;
            line.append(text);
        }
        if (ends) return TaskResult::kOk;
    }
}

}  // namespace tactivo
