// The cost of the machine scene's frame while the double-up light runs over its four lamps: a won play
// on the big pear, high chosen, and the double-up's reply not in yet, so the light keeps circling
// (goal: at most 5 us of CPU per frame).
#include "MaquinaBench.h"
#include "machine/MayorMenor.h"
#include "server/Servidor_Slim.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Machine;

void BM_DoubleUpLightFrame(benchmark::State& state) {
    Machine m;
    auto* doblado = m.scripts->GetComponent<karuvel::MayorMenor>();
    doblado->ref_servidor_slim = nullptr;  // the double-up's request is not sent: its reply stays out
    m.Press();
    m.juego->EjecutarSorteos(bench::Draws(19));  // the big pear, which the bench's stake covers: a win
    for (int i = 0; i < 60 * 30 && doblado->estadoBoton != 2; ++i) m.Frame();
    if (doblado->estadoBoton != 2 || m.cp->premioGanado <= 0) {
        state.SkipWithError("the won play did not offer the double-up");
        return;
    }
    const int premio = m.cp->premioGanado;
    karuvel::Servidor_Slim::stateConnection = false;  // the request in flight, as sending it leaves it
    doblado->Mayor();
    for (int i = 0; i < 120; ++i) m.Frame();
    if (!doblado->coroutineLedDoblar.IsRunning()) {
        state.SkipWithError("the double-up light is not running");
        return;
    }
    const int vueltas = doblado->countClass2;
    long long movimientos = 0;
    for (auto _ : state) {
        const int antes = doblado->count2;
        m.Frame();
        movimientos += doblado->count2 != antes;
    }
    state.counters["prize"] = premio;
    state.counters["light_moves_per_frame"] =
        benchmark::Counter(static_cast<double>(movimientos), benchmark::Counter::kAvgIterations);
    state.counters["light_running"] = doblado->coroutineLedDoblar.IsRunning() && doblado->countClass2 > vueltas ? 1 : 0;
    karuvel::Servidor_Slim::stateConnection = true;
}
BENCHMARK(BM_DoubleUpLightFrame);

}  // namespace

BENCHMARK_MAIN();
