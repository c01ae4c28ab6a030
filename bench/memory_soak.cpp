// The resident memory of the machine scene over ten minutes of the tester's automatic play against the
// demo stand-in server, drawn offscreen at 1080 x 1920 as the app draws it (goal: at most 60 MB, and
// no growth after the first minute). The scene's clock runs faster than the wall clock: each frame
// moves it 1/20 s, followed by a short real pause, and every play and top-up is a real request to the
// server, so the run takes a couple of minutes of real time. Each game minute gives one reading: the
// lowest resident size over its last five game seconds, so a saved play's screen picture (8 MB, alive
// for about a second of each play) does not pass for growth; growth_MB is the most a minute's reading
// rose above the first minute's. last_rss_MB is the plain reading at the end. KARUVEL_BENCH_VERBOSE=1
// echoes the scene's log and prints each minute's figures as they come.
#include "AutomaticPlay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

double ResidentMB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_TenMinutesAutomaticPlay(benchmark::State& state) {
    engine::test::StandInServer server;
    if (!bench::StartDemoServer(server, state)) return;
    std::vector<double> rss;
    double last = 0;  // the plain reading at the end
    std::size_t plays = 0, topUps = 0;
    for (auto _ : state) {
        bench::AutomaticPlay play;
        if (!play.Start(server, state)) return;
        auto& m = *play.m;
        const bool verbose = bench::Verbose();
        const int minutes = bench::PlayMinutes();
        for (int minute = 0; minute < minutes; ++minute) {
            double floor = 0;
            for (int frame = 0; frame < bench::kPlayFramesPerMinute; ++frame) {
                play.Step();
                play.Pause(frame);
                if (frame >= bench::kPlayFramesPerMinute - 5 * 20) {
                    last = ResidentMB();
                    floor = floor == 0 ? last : std::min(floor, last);
                }
            }
            rss.push_back(floor);
            if (verbose)
                std::fprintf(stderr, "minute %d: %.1f MB, %zu plays, credit %d\n", minute + 1, rss.back(),
                             server.Requests("addJugada").size(), m.credito->creditoVirtual);
        }
        if (verbose) {
            // Where the resident memory is: each mapping of more than 2 MB.
            std::ifstream maps("/proc/self/smaps");
            std::string line, head;
            while (std::getline(maps, line)) {
                if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                    line.find('-') != std::string::npos)
                    head = line;
                else if (line.rfind("Rss:", 0) == 0 && std::stol(line.substr(4)) > 2048)
                    std::fprintf(stderr, "%s\n  %s\n", head.c_str(), line.c_str());
            }
        }
        plays = server.Requests("addJugada").size();
        topUps = server.Requests("tranBilleteraMaquina").size();
        play.Stop();
        if (plays == 0) {
            state.SkipWithError(topUps == 0 ? "the loop asked for no credit" : "the loop did not play");
            return;
        }
    }
    if (rss.empty()) return;
    for (std::size_t i = 0; i < rss.size(); ++i) state.counters["rss_MB_min" + std::to_string(i + 1)] = rss[i];
    state.counters["first_minute_rss_MB"] = rss.front();
    state.counters["last_rss_MB"] = last;
    state.counters["growth_MB"] = *std::max_element(rss.begin(), rss.end()) - rss.front();
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["top_ups"] = static_cast<double>(topUps);
}
// One run: it takes minutes, and its figures are read per game minute, not averaged.
BENCHMARK(BM_TenMinutesAutomaticPlay)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
