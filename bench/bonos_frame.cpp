// The cost of the machine scene's frame while the coconut bonus runs: a frame during a train run (the
// train's lamps, its step clips, the pot displays) and a frame while the blue pot counts into the prize
// with its lamp (goal: at most 20 us of a 16,667 us frame each).
#include "MaquinaBench.h"
#include "machine/Bono_Cocos.h"
#include "machine/bono.h"
#include "platform/json/JsonText.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Machine;

engine::json::Json Draws(int stop, int tipo) { return bench::Draws(stop, tipo, R"(["0","19","22"])"); }

void BM_FrameDuringTrainRun(benchmark::State& state) {
    Machine m;
    auto* cocos = m.scripts->GetComponent<karuvel::Bono_Cocos>();
    m.Press();
    m.juego->EjecutarSorteos(Draws(9, 1));  // the yellow coconut, then the train
    while (!cocos->explTren) m.Frame();
    for (int i = 0; i < 120; ++i) m.Frame();  // at cruising speed
    for (auto _ : state) {
        cocos->count_function = 0;  // keep it circling: braking waits for the third lap
        m.Frame();
    }
    state.counters["train_steps"] = cocos->startTrain;
}
BENCHMARK(BM_FrameDuringTrainRun);

void BM_FrameDuringPotCount(benchmark::State& state) {
    Machine m;
    auto* pots = m.scripts->GetComponent<karuvel::bono>();
    long long pasos = 0;
    for (auto _ : state) {
        if (!pots->coroutineBonus.IsRunning() || m.cp->premioGanado >= 6000) {
            state.PauseTiming();
            // A fresh blue pot payout of 6000 (300 steps of 20), brought to its count; the explosions
            // that would follow are not part of it.
            pots->CancelInvoke();
            pots->valorInicialBonus = 6000;
            pots->n_incremento_bonus = 0;
            pots->contenedorBonus(6000);
            m.cp->premioGanado = 0;
            if (pots->coroutineBonus.valid()) pots->coroutineBonus.Stop();
            pots->startCoroutineBonus();
            while (m.cp->premioGanado == 0) m.Frame();
            state.ResumeTiming();
        }
        m.Frame();
        ++pasos;
    }
    state.counters["frames"] = static_cast<double>(pasos);
}
BENCHMARK(BM_FrameDuringPotCount);

}  // namespace

BENCHMARK_MAIN();
