// Process start to the first drawn onboarding frame (goal: at most 100 ms of real time). Each iteration
// starts the app binary on a fresh data folder, as a first start is, against the demo stand-in server,
// with no display (it draws offscreen at 1080 x 1920) and the debug log on its stderr. The time runs
// from just before the fork to the arrival of the presenter's line for the first frame of the
// onboarding scene; then the process is ended.
#include "BenchServer.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef KARUVEL_APP_BINARY
#error "KARUVEL_APP_BINARY: the app binary's path"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstOnboardingFrame = "present: first frame of scene 1 \"onboarding\" drawn";

// Reads the child's log until `line` arrives; false at end of stream or after `limit`.
bool WaitForLine(int fd, const std::string& line, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::string seen;
    char buffer[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(line) != std::string::npos) return true;
        // Keep only the tail that may hold the start of the line.
        if (seen.size() > 2 * line.size()) seen.erase(0, seen.size() - line.size());
    }
}

void BM_StartToOnboardingFrame(benchmark::State& state) {
    const std::filesystem::path app = KARUVEL_APP_BINARY;
    if (!std::filesystem::exists(app)) {
        state.SkipWithError("build the karuvel target first");
        return;
    }
    engine::test::StandInServer server;
    if (!bench::StartDemoServer(server, state)) return;
    const std::string url = server.BaseUrl();
    const auto root = std::filesystem::temp_directory_path() / ("karuvel-start-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        const std::string data = (root / std::to_string(run++)).string();
        std::filesystem::create_directories(data);
        int out[2];
        if (::pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const auto start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::execl(app.c_str(), "karuvel", "--server-url", url.c_str(), "--data-dir", data.c_str(), "--log-level",
                    "debug", "--run-seconds", "20", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        const bool drawn = pid > 0 && WaitForLine(out[0], kFirstOnboardingFrame, std::chrono::seconds(15));
        const std::chrono::duration<double> took = Clock::now() - start;
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(out[0]);
        if (!drawn) {
            state.SkipWithError("no onboarding frame was drawn");
            break;
        }
        state.SetIterationTime(took.count());
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_StartToOnboardingFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
