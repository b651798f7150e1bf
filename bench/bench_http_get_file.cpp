// Download speed of the HTTP client from a server on 127.0.0.1, in bytes a second.
//   build/bench/bench_http_get_file
// With TACTIVO_BENCH_URL set (a loopback URL), it fetches that instead of its own server's
// 50 MB body, so that another client can be timed against the same server.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/task_control.h"
#include "net/http_client.h"
#include "support/loopback_server.h"

namespace {

constexpr std::size_t kBodyBytes = 50 * 1000 * 1000;

void BM_HttpGetFile(benchmark::State& state) {
    const std::string head =
        "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kBodyBytes) + "\r\n\r\n";
    const std::string body(kBodyBytes, 'm');
    tactivo::test::LoopbackServer server([&](int connection, const std::string&) {
        tactivo::test::SendText(connection, head);
        tactivo::test::SendText(connection, body);
    });
    const char* given = std::getenv("TACTIVO_BENCH_URL");
    const std::string url = given != nullptr ? given : server.Url("/body.bin");
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("tactivo-bench-" + std::to_string(::getpid()));
    tactivo::TaskControl task;
    for (auto _ : state) {
        if (tactivo::HttpGetFile(task, url, target, false) != tactivo::TaskResult::kOk) {
            state.SkipWithError("download failed");
            break;
        }
    }
    const auto bytes = std::filesystem::exists(target) ? std::filesystem::file_size(target) : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    std::filesystem::remove(target);
}
BENCHMARK(BM_HttpGetFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
