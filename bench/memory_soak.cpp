// The resident memory of the machine scene over ten minutes of the tester's automatic play against the
// demo stand-in server, drawn offscreen at 1080 x 1920 as the app draws it (goal: at most 60 MB, and
// no growth after the first minute). The scene's clock runs faster than the wall clock: each frame
// moves it 1/20 s, followed by a short real pause, and every play and top-up is a real request to the
// server, so the run takes a couple of minutes of real time. Each game minute gives one reading: the
// lowest resident size over its last five game seconds, so a saved play's screen picture (8 MB, alive
// for about a second of each play) does not pass for growth; growth_MB is the most a minute's reading
// rose above the first minute's. last_rss_MB is the plain reading at the end. KARUVEL_BENCH_VERBOSE=1
// echoes the scene's log and prints each minute's figures as they come.
#include "machine/MaquinaDePrueba.h"
#include "platform/engine/Log.h"
#include "platform/present/Presenter.h"
#include "platform/ui/InputField.h"
#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// KARUVEL_BENCH_MINUTES=N plays N game minutes instead (to see whether a figure levels off).
int Minutes() {
    const char* n = std::getenv("KARUVEL_BENCH_MINUTES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 10;
}
// Frames of 1/20 s of game time: each one is drawn at 1080 x 1920, and drawing 60 a second would
// take the run past ten minutes of real time on a loaded machine.
constexpr double kFrameSeconds = 1.0 / 20;
constexpr int kFramesPerMinute = 20 * 60;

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
        engine::Settings::Get().Set("debug", "true");
        karuvel::test::MaquinaDePrueba m(server.BaseUrl());
        m.ui.SetFrameStep(kFrameSeconds);
        if (!m.juego) {
            state.SkipWithError("the machine scene did not compose");
            return;
        }
        // The machine starts without credit: the loop tops it up by 2,000,000 at a time from the session
        // client's wallet (the demo keeps a client it has not seen sign in as player "cliente<id>"), one
        // top-up for ten minutes.
        server.Control("demo/player", {{"ci", "cliente" + std::to_string(m.datos->idCliente)}, {"saldo", 1e12}});
        // The harness keeps every log line for a test; here the lines would only pile up.
        const bool verbose = std::getenv("KARUVEL_BENCH_VERBOSE") != nullptr;
        engine::SetMinLogLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
        m.ui.SetEchoLog(verbose);
        engine::present::Presenter presenter;
        if (!presenter.Start({.window = false, .width = 1080, .height = 1920})) {
            state.SkipWithError("the presenter did not start");
            return;
        }
        // The tester's panel: two on the pear every play, as many plays as the run lasts.
        m.juego->inp_cant_jugadas->SetText("1000000");
        m.juego->inp_rang_jugadas->SetText("1");
        m.juego->ap_fig_dg_desde[4]->SetText("2");
        m.juego->Eventos_Debug("aplicar");
        m.juego->Eventos_Debug("bucle");
        m.juego->Juego_Bucleado();
        const int minutes = Minutes();
        for (int minute = 0; minute < minutes; ++minute) {
            double floor = 0;
            for (int frame = 0; frame < kFramesPerMinute; ++frame) {
                m.ui.Step();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (frame % 20 == 0) m.ui.ClearLogs();
                if (frame >= kFramesPerMinute - 5 * 20) {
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
                if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') != std::string::npos)
                    head = line;
                else if (line.rfind("Rss:", 0) == 0 && std::stol(line.substr(4)) > 2048)
                    std::fprintf(stderr, "%s\n  %s\n", head.c_str(), line.c_str());
            }
        }
        plays = server.Requests("addJugada").size();
        topUps = server.Requests("tranBilleteraMaquina").size();
        presenter.Stop();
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
