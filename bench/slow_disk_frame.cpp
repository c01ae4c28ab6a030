// The longest frame on a slow disk: ten game minutes of the tester's automatic play (AutomaticPlay.h),
// drawn at 1080 x 1920, with every storage sync of the process slowed by 5 ms. The syncs are
// interposed here: this executable defines fsync and fdatasync itself, so SQLite's commits and our own
// file writes reach these first, which wait 5 ms and then sync for real. The figures: the longest frame
// and the 99.9th percentile as ratios to the median frame of the same run (goal: longest at most 3 x
// the median), and the syncs made on the main thread (goal: none) beside those made elsewhere. A frame
// is the harness's step: the scene's whole frame, its drawing included. KARUVEL_BENCH_VERBOSE=1 lists
// the frames over three times the median.
#include "AutomaticPlay.h"

#include <benchmark/benchmark.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr auto kSlowSync = std::chrono::milliseconds(5);

std::atomic<long> g_mainThread{0};
std::atomic<long> g_mainThreadSyncs{0};
std::atomic<long> g_otherSyncs{0};

void SlowDown() {
    if (syscall(SYS_gettid) == g_mainThread.load()) ++g_mainThreadSyncs;
    else ++g_otherSyncs;
    std::this_thread::sleep_for(kSlowSync);
}

}  // namespace

extern "C" int fsync(int fd) {
    SlowDown();
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
    SlowDown();
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

namespace {

void BM_LongestFrameOnASlowDisk(benchmark::State& state) {
    engine::test::StandInServer server;
    if (!bench::StartDemoServer(server, state)) return;
    std::vector<double> ms;
    std::size_t plays = 0;
    std::uint64_t writes = 0;
    for (auto _ : state) {
        bench::AutomaticPlay play;
        if (!play.Start(server, state)) return;
        // The presenter's first drawing fills its font caches: it comes before the measure.
        play.Step();
        // Counted from the first frame of play: opening the store at the scene's start is not a frame.
        g_mainThread = syscall(SYS_gettid);
        g_mainThreadSyncs = 0;
        g_otherSyncs = 0;
        const std::uint64_t firstWrite = engine::PlayerPrefs::LastWrite();
        const int frames = bench::PlayMinutes() * bench::kPlayFramesPerMinute;
        ms.reserve(static_cast<std::size_t>(frames));
        for (int frame = 0; frame < frames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            play.Step();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            play.Pause(frame);
        }
        g_mainThread = 0;
        writes = engine::PlayerPrefs::LastWrite() - firstWrite;
        plays = server.Requests("addJugada").size();
        play.Stop();
        if (plays == 0) {
            state.SkipWithError("the loop did not play");
            return;
        }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p999 = sorted[std::min(sorted.size() - 1, sorted.size() * 999 / 1000)];
    const double longest = sorted.back();
    if (bench::Verbose()) {
        const auto at = std::max_element(ms.begin(), ms.end()) - ms.begin();
        std::fprintf(stderr, "longest frame %.2f ms at frame %ld; ten longest:", longest, static_cast<long>(at));
        for (std::size_t i = 0; i < std::min<std::size_t>(10, sorted.size()); ++i)
            std::fprintf(stderr, " %.2f", sorted[sorted.size() - 1 - i]);
        std::fprintf(stderr, "\n");
        for (std::size_t i = 0; i < ms.size(); ++i)
            if (ms[i] > 3 * median) std::fprintf(stderr, "frame %zu: %.2f ms\n", i, ms[i]);
    }
    state.counters["median_ms"] = median;
    state.counters["p999_ms"] = p999;
    state.counters["longest_ms"] = longest;
    state.counters["longest_x_median"] = longest / median;
    state.counters["p999_x_median"] = p999 / median;
    state.counters["main_thread_syncs"] = static_cast<double>(g_mainThreadSyncs.load());
    state.counters["other_syncs"] = static_cast<double>(g_otherSyncs.load());
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["stored_values"] = static_cast<double>(writes);
}
// One run: it takes minutes, and its figures are read over all its frames.
BENCHMARK(BM_LongestFrameOnASlowDisk)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
