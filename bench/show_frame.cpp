// The cost of a frame of the idle machine: the attract show (board pattern, bounces, LED and bet
// display blink, the bonus-pot marquee) and the promotion ticker with three texts moving (goal: at
// most 20 us of a 16,667 us frame). One case per board pattern, the fill and the three running ones.
// BM_AttractShowFrame: the show alone as an idle machine plays it, its patterns drawn as they come,
// with the board lamps changing (goal: at most 5 us of CPU per frame).
#include "MaquinaBench.h"
#include "machine/Jackpot.h"
#include "machine/animacionInicial.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonText.h"

#include <benchmark/benchmark.h>

namespace {

int LitLamps(const bench::Machine& m) {
    int n = 0;
    for (auto& lampara : m.juego->figuras_frutas) n += lampara && lampara->activeSelf() ? 1 : 0;
    return n;
}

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
    state.counters["lit_panels"] = LitLamps(m);
    state.counters["ticker_texts"] = static_cast<double>(jackpot->rectsMsg.size());
    state.counters["show_running"] = animacion->IsInvoking("Bucle_infinito") ? 1 : 0;
}
BENCHMARK(BM_IdleMachineFrameWithShowAndTicker)->DenseRange(0, 3);

void BM_AttractShowFrame(benchmark::State& state) {
    bench::Machine m;
    auto* animacion = m.scripts->GetComponent<karuvel::animacionInicial>();
    m.cp->creditoVirtual = 0;
    animacion->inicio();
    for (int i = 0; i < 600; ++i) m.Frame();
    if (!animacion->IsInvoking("Bucle_infinito")) {
        state.SkipWithError("the attract show is not running");
        return;
    }
    // Which lamps are lit, as a bit set, to count the frames where the board changes.
    auto lit = [&] {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < m.juego->figuras_frutas.size() && i < 32; ++i)
            if (m.juego->figuras_frutas[i] && m.juego->figuras_frutas[i]->activeSelf()) bits |= 1u << i;
        return bits;
    };
    long long changes = 0;
    std::uint32_t before = lit();
    for (auto _ : state) {
        m.Frame();
        const std::uint32_t now = lit();
        changes += now != before;
        before = now;
    }
    state.counters["lamp_change_frames"] =
        benchmark::Counter(static_cast<double>(changes), benchmark::Counter::kAvgIterations);
    state.counters["lit_panels"] = LitLamps(m);
    state.counters["show_running"] = animacion->IsInvoking("Bucle_infinito") ? 1 : 0;
}
BENCHMARK(BM_AttractShowFrame);

}  // namespace

BENCHMARK_MAIN();
