// The cost of a frame of the idle machine: the attract show (board pattern, bounces, LED and bet
// display blink, the bonus-pot marquee) and the promotion ticker with three texts moving (goal: at
// most 20 us of a 16,667 us frame). One case per board pattern, the fill and the three running ones.
#include "MaquinaBench.h"
#include "machine/Jackpot.h"
#include "machine/animacionInicial.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"

#include <benchmark/benchmark.h>

namespace {

void BM_IdleMachineFrameWithShowAndTicker(benchmark::State& state) {
    bench::Machine m;
    auto* animacion = m.scripts->GetComponent<karuvel::animacionInicial>();
    auto* jackpot = m.scripts->GetComponent<karuvel::Jackpot>();
    m.cp->creditoVirtual = 0;  // the machine without credit plays its show
    const int patron = static_cast<int>(state.range(0));
    engine::Random::SetIntSource([patron](int, int) { return patron; });
    animacion->inicio();
    jackpot->ConfMensajePromocion(engine::json::Json::parse(R"({"mensajePublicitario":"Bienvenidos a la sala",
        "mensajesSorteo":[{"id_promo":"4","mensajesPublicitarios":"Gran sorteo de fin de mes"},
                          {"id_promo":"9","mensajesPublicitarios":"Jueves de premios dobles"}]})"));
    for (int i = 0; i < 600; ++i) m.Frame();
    for (auto _ : state) m.Frame();
    engine::Random::SetIntSource({});
    state.counters["lit_panels"] = [&] {
        int n = 0;
        for (auto& lampara : m.juego->figuras_frutas) n += lampara && lampara->activeSelf() ? 1 : 0;
        return n;
    }();
    state.counters["ticker_texts"] = static_cast<double>(jackpot->rectsMsg.size());
    state.counters["show_running"] = animacion->IsInvoking("Bucle_infinito") ? 1 : 0;
}
BENCHMARK(BM_IdleMachineFrameWithShowAndTicker)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
