// The draws of a play and its settlement: the prize is known as soon as the reply arrives; the board
// and the lamps only play it out.

#include "core/Dont_Destroy_datos.h"
#include "machine/Bono_Cocos.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/TablaPagos.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/Log.h"
#include "server/Servidor_Slim.h"

#include <stdexcept>

namespace karuvel {
namespace {

// Gathers the machine's current state as input for the pay table, with the stakes in the order
// from cerSave_BP to karuSave_BP. ResetearContenedoresBP zeroes those stakes at the end of a
// settlement, so a call made after it computes with stakes of 0.
TablaPagos::Entrada EntradaDe(const Management_game& m) {
    TablaPagos::Entrada e;
    if (auto* mult = m.refMultiplicador.Get()) {
        e.apuestas = {mult->cerSave_BP, mult->pinSave_BP, mult->limSave_BP,  mult->manSave_BP,
                      mult->perSave_BP, mult->uvaSave_BP, mult->sandSave_BP, mult->karuSave_BP};
    }
    e.multiplA = m.posSorteadaMultiplA;
    e.multiplB = m.posSorteadaMultiplB;
    e.dobladoKaruvel = m.resDobladoKaruvel;
    e.reboteMisterioso = m.resSortRebMisterioso;
    e.panel = m.posicionSorteadaJp;
    e.adicionales = m.sorteoFinalCr;
    e.cocos = {m.cocoAmarilloBool, m.cocoVerdeBool, m.cocoRojoBool, m.cocoNaranjaBool, m.cocoAzulBool};
    if (auto* b = m.refBono.Get()) {
        e.bonoCoco = b->contenedorBonoCoco();
        e.bonoAzul = b->contenedorBonus();
    }
    return e;
}

}  // namespace

void Management_game::EjecutarSorteos(const engine::json::Json& sorteos) {
    // Read and check everything first: a bad reply must leave the machine as it was.
    const SorteosJugada s = SorteosJugada::Leer(sorteos);
    // The check stands before the first assignment because a throw halfway through would leave the
    // draws of two plays mixed.
    if (!refCreditoPremio || !refMultiplicador) throw std::runtime_error("Management_game: counters not wired");

    posSorteadaMultiplA = s.posSorteadaMultiplA;
    posSorteadaMultiplB = s.posSorteadaMultiplB;
    resDobladoKaruvel = s.resDobladoKaruvel;
    resSortRebMisterioso = s.resSortRebMisterioso;
    if (mayorMenor) mayorMenor->lugarPara2 = s.ayuda_doblar;
    posicionSorteadaJp = s.sorteo_final_sr;
    sorteoFinalCr = s.sorteo_final_cr;
    sub_RandomExplota2 = s.sorteo_final_cr[0];
    if (bonoCocos) {
        bonoCocos->posicionesSorteadasJExpl = s.sorteo_final_cr;
        bonoCocos->randomTipo = s.random_tipo_rebote;
    }
    // Settling comes last, since EntradaDe reads the draws from the members set above.
    Jugada_Datos();
}

// Prices one panel in one mode. Its winning symbols are OR-ed into figGanadora, so successive
// calls add up until ResultadoSorteo starts again from 0. Modes other than "sorteo_general" keep
// the earlier coconut combination.
std::int32_t Management_game::Tabla_sorteo(const std::string& panel, const std::string& modo) {
    const TablaPagos::Entrada e = EntradaDe(*this);
    TablaPagos::Resultado r;
    const std::int32_t monto = TablaPagos::Tabla(panel, modo, e, r);
    figGanadora |= r.figGanadora;
    if (modo == "sorteo_general") combinacion_cocos_sorteo = r.combinacion;
    return monto;
}

std::int32_t Management_game::ResultadoSorteo(std::int32_t posicion) {
    figGanadora = 0;
    // EntradaDe asks refBono for the amounts of both pots, so the start values and increments go
    // in before that call.
    if (refBono && dontDestroy) {
        refBono->n_incremento_bonus = dontDestroy->vecesIncrBonus;
        refBono->incr_bonus = dontDestroy->valorIncrBonus;
        refBono->valorInicialBonus = dontDestroy->bonusInicial;
        refBono->valorInicialBonoCoco = dontDestroy->bonoCocoInicial;
        refBono->n_incremento_bono_coco = dontDestroy->vecesIncrBonoCoco;
        refBono->incr_bono_coco = dontDestroy->valorIncrBonoCoco;
    }
    TablaPagos::Entrada e = EntradaDe(*this);
    // The argument replaces the drawn panel that EntradaDe filled in, so a position can be priced
    // without touching posicionSorteadaJp.
    e.panel = posicion;
    const TablaPagos::Resultado r = TablaPagos::Calcular(e);
    figGanadora = r.figGanadora;
    combinacion_cocos_sorteo = r.combinacion;
    // A result without prize amounts leaves the previous ones in place.
    if (r.montosPremios) montosPremios = *r.montosPremios;
    return r.premio;
}

// Settles the play without changing creditoVirtual: the prize goes to jugadaPrincipal, where
// switchRecorrerFiguras picks it up when the light stops, and the new total goes to dontDestroy.
void Management_game::Jugada_Datos() {
    auto* cp = refCreditoPremio.Get();
    if (!cp) return;
    cp->credito_antes = cp->creditoVirtual;
    const std::int32_t premio = ResultadoSorteo(posicionSorteadaJp);
    if (Servidor_Slim::debugLogState) {
        engine::LogInfo("{} credito despues", premio);
        engine::LogInfo("Contenedor resultado SR = {}", posicionSorteadaJp);
        engine::LogInfo("Contenedor con rebote = {}|{}|{}", sorteoFinalCr[0], sorteoFinalCr[1], sorteoFinalCr[2]);
        engine::LogInfo("rebote misterioso sorteo = {}", resSortRebMisterioso);
        engine::LogInfo("doblado karuvel sorteo = {}", resDobladoKaruvel);
        engine::LogInfo("MultiplicadorA = {}", posSorteadaMultiplA);
        engine::LogInfo("MultiplicadorB = {}", posSorteadaMultiplB);
        engine::LogInfo("apostado = {}", refMultiplicador ? refMultiplicador->sumaArray : 0);
    }
    jugadaPrincipal.credito_despues = premio;
    // The sum is made in 64 bits and then capped: a credit of 2147483000 plus a prize of 1000 is
    // stored as 2147483647 instead of overflowing.
    const std::int64_t maquina = static_cast<std::int64_t>(cp->creditoVirtual) + premio;
    if (dontDestroy) {
        dontDestroy->creditoMaquina = static_cast<std::int32_t>(std::min<std::int64_t>(maquina, INT32_MAX));
        if (Servidor_Slim::debugLogState) engine::LogInfo("{} credito maquina", dontDestroy->creditoMaquina);
    }
    // Recorrer waits for this flag before it brakes, so it is set once the prize and the drawn
    // panel are in place.
    Servidor_Slim::stateConnection = true;
    // The stakes can go now because ResultadoSorteo has already priced them.
    ResetearContenedoresBP();
}

void Management_game::ResetearContenedoresBP() {
    if (auto* mult = refMultiplicador.Get())
        for (auto* v : {&mult->cerSave_BP, &mult->pinSave_BP, &mult->limSave_BP, &mult->manSave_BP, &mult->perSave_BP,
                        &mult->uvaSave_BP, &mult->sandSave_BP, &mult->karuSave_BP})
            *v = 0;
}

}  // namespace karuvel
