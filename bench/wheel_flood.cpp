// The machine scene under a flood of wheel grants: the demo stand-in server emits the same time wheel
// ("ruletaPorTiempo", twelve text segments) 10,000 times a second for 10 s on the realtime channel,
// while the scene runs its frames at 60 a second on the wall clock. Five seconds in, one play-count
// wheel is granted as well.
//
// grants_per_s: grants the wheel's handler dealt with (held or dropped past the bound), per second,
// from the first emit to the last grant dealt with (goal: at least the 10,000 a second sent).
// peak_growth_MB: the process's peak resident size during the flood above its size before it (goal: at
// most 20 MB). probe_ms: from the play-count wheel's emit to its row in the registry (goal: at most
// 100 ms). draws: the draw requests the flood made the app send.
#include "wheel/RuletaDePrueba.h"
#include "core/WebsocketSharp.h"
#include "platform/device/Adverts.h"
#include "platform/engine/Log.h"
#include "support/StandInServer.h"
#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Json = engine::json::Json;
using karuvel::PanelLuckyWheel;

constexpr int kPerSecond = 10000;
constexpr int kSeconds = 10;
constexpr int kProbeId = 990001;
constexpr auto kFrame = std::chrono::microseconds(16667);

// A line of /proc/self/status, in MB.
double StatusMB(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

// Starts the peak resident size (VmHWM) afresh from the present size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::size_t Handled(const PanelLuckyWheel& registro) {
    const auto tiempo =
        std::count_if(registro.itemLuckyWheels.begin(), registro.itemLuckyWheels.end(),
                      [](const auto& item) { return item.tipoRuleta == PanelLuckyWheel::TipoRuleta::Tiempo; });
    return static_cast<std::size_t>(tiempo) + registro.ruletasDescartadas;
}

bool HasProbe(const PanelLuckyWheel& registro) {
    return std::any_of(registro.itemLuckyWheels.begin(), registro.itemLuckyWheels.end(),
                       [](const auto& item) { return item.idRuleta == kProbeId; });
}

void BM_WheelGrantFlood(benchmark::State& state) {
    engine::test::StandInServer server;
    if (!bench::StartDemoServer(server, state)) return;
    double perSecond = 0, growth = 0, probeMs = 0, draws = 0;
    for (auto _ : state) {
        karuvel::Config::urlWebSocket = server.RealtimeUrl();
        karuvel::test::MaquinaDePrueba m(server.BaseUrl(), true);
        m.ui.SetEchoLog(false);
        karuvel::WebsocketSharp::instanceWebSocket->Conectar();
        if (!m.Esperar(
                [&] { return karuvel::Servidor_Slim::isFullInitiate && !server.RealtimeEvents("addUser").empty(); },
                "the first balance and the announcement") ||
            !m.Esperar([] { return !engine::device::Adverts::Get().IsOverlayShown(); }, "the advert's end")) {
            state.SkipWithError("the machine did not start");
            return;
        }
        // The harness keeps every log line for a test; here they would only pile up.
        engine::SetMinLogLevel(engine::LogLevel::Warning);
        karuvel::test::PartesRuleta r(m);
        const std::string grant = karuvel::test::Comando(karuvel::test::Ruleta({.id = 77, .segmentos = 12})).dump();
        const std::string probe =
            karuvel::test::Comando(karuvel::test::Ruleta({.id = kProbeId, .porJugada = true, .cantidad = "10"})).dump();
        const std::size_t drawsBefore = server.Requests("addJugadaRuleta").size();
        m.ui.Step(5);

        const double before = StatusMB("VmRSS:");
        ResetPeak();
        const auto started = Clock::now();
        server.Control("realtime/flood", {{"event", "captureCommand"},
                                          {"args", Json::array({grant})},
                                          {"count", kPerSecond * kSeconds},
                                          {"perSecond", kPerSecond}});
        // The probe goes from another thread, so the frames keep their pace meanwhile.
        Clock::time_point probeSent{};
        std::thread prober([&] {
            std::this_thread::sleep_until(started + std::chrono::seconds(kSeconds / 2));
            probeSent = Clock::now();
            server.EmitRealtime("captureCommand", Json::array({probe}));
        });
        Clock::time_point probeSeen{}, lastHandled{};
        const std::size_t total = static_cast<std::size_t>(kPerSecond) * kSeconds;
        auto next = Clock::now();
        while (Clock::now() < started + std::chrono::seconds(3 * kSeconds)) {
            m.ui.Step();
            m.ui.ClearLogs();
            const auto now = Clock::now();
            if (probeSeen == Clock::time_point{} && HasProbe(*r.registro)) probeSeen = now;
            if (Handled(*r.registro) >= total) {
                lastHandled = now;
                if (probeSeen != Clock::time_point{}) break;
            }
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        prober.join();
        if (lastHandled == Clock::time_point{} || probeSeen == Clock::time_point{}) {
            state.SkipWithError(
                ("the flood was not dealt with in 30 s: " + std::to_string(Handled(*r.registro)) + " grants").c_str());
            return;
        }
        perSecond = static_cast<double>(total) / std::chrono::duration<double>(lastHandled - started).count();
        growth = StatusMB("VmHWM:") - before;
        probeMs = std::chrono::duration<double, std::milli>(probeSeen - probeSent).count();
        draws = static_cast<double>(server.Requests("addJugadaRuleta").size() - drawsBefore);
        state.SetIterationTime(std::chrono::duration<double>(lastHandled - started).count());
        karuvel::Config::urlWebSocket.clear();
    }
    state.counters["grants_per_s"] = perSecond;
    state.counters["peak_growth_MB"] = growth;
    state.counters["probe_ms"] = probeMs;
    state.counters["draws"] = draws;
}
BENCHMARK(BM_WheelGrantFlood)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
