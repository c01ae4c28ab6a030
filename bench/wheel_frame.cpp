// The cost of the machine scene's frame while the lucky wheel spins: a granted wheel of twelve
// segments on its panel, drawn and turning (goal: at most 5 us of CPU per frame), and the widest wheel
// the app takes, 360 segments (goal: at most 250 us, about a sixtieth of a frame). A spin lasts five
// seconds; when one ends the next starts outside the measure, so every measured frame is a turning one.
#include "MaquinaBench.h"
#include "platform/json/JsonText.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/SpinWheel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using bench::Machine;
using Json = engine::json::Json;

// A time wheel as the server grants it: segment k is "Premio k", text only, colours alternating.
Json Wheel(int segments) {
    Json ruleta = Json::array();
    for (int k = 0; k < segments; ++k)
        ruleta.push_back({{"id_ruleta_det", std::to_string(4000 + k)},
                          {"tipo_premio", "1"},
                          {"color_fondo", k % 2 ? "#1E88E5" : "#E53935"},
                          {"imagen_fondo", ""},
                          {"nombre", "Premio " + std::to_string(k)}});
    return {{"id_asignacion_ruleta", "40"},  {"por_jugada", "1"},
            {"tope", "2030-01-01 00:00:00"}, {"cantidad", "10"},
            {"titulo", "Ruleta 40"},         {"ruleta", std::move(ruleta)}};
}

void SpinFrames(benchmark::State& state, int segments) {
    Machine m;
    auto* manage = m.scripts->GetComponent<karuvel::ManageLuckyWheel>();
    auto* spin = m.scripts->GetComponent<karuvel::SpinWheel>();
    spin->servidor = nullptr;  // no turn confirmation to a server
    auto lista = manage->AgregarListaRuleta(Wheel(segments));
    if (!lista || !spin->panelLuckyWheel) {
        state.SkipWithError("the wheel was not granted");
        return;
    }
    spin->GenerateSpinWheel(lista);
    spin->panelLuckyWheel->SetActive(true);
    m.Frame();
    int sorteo = 0;
    auto arm = [&] {
        spin->StopAllRoutines();
        spin->randomNumber = sorteo++ % segments;
        return spin->StartSpin();
    };
    if (!arm()) {
        state.SkipWithError("the wheel did not start");
        return;
    }
    long long spins = 1;
    for (auto _ : state) {
        if (!spin->_isStarted) {
            state.PauseTiming();
            if (!arm()) {
                state.SkipWithError("the wheel did not start again");
                return;
            }
            ++spins;
            state.ResumeTiming();
        }
        m.Frame();
    }
    state.counters["spins"] = static_cast<double>(spins);
}

void BM_WheelSpinFrame(benchmark::State& state) { SpinFrames(state, 12); }
BENCHMARK(BM_WheelSpinFrame);

// The widest wheel the app takes: one segment a degree (ManageLuckyWheel::kMaxSegmentos).
void BM_WidestWheelSpinFrame(benchmark::State& state) {
    SpinFrames(state, static_cast<int>(karuvel::ManageLuckyWheel::kMaxSegmentos));
}
BENCHMARK(BM_WidestWheelSpinFrame);

}  // namespace

BENCHMARK_MAIN();
