/*
 * Works out the prize of one play from the stakes and draws, keeping no play state between calls.
 * Calcular turns panel numbers into names and hands them to Tabla, which takes the raw amount from
 * Monto and applies the rule for the stop panel or for a further panel. Amounts from 0 up are
 * credits, while the negative markers stand for a coconut, the full coconut set or the bonus, and
 * that sign decides how the prize is built. The bits of winning symbols gather in one Resultado
 * across these calls.
 */
#include "machine/TablaPagos.h"

#include "machine/Management_game.h"

#include <algorithm>
#include <limits>

namespace karuvel {
namespace {

std::int32_t Saturar(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The coconut index (yellow, green, red, orange, blue) of a coconut marker -1 to -5.
int IndiceCoco(std::int32_t marcador) {
    // The lamp order differs from the marker order: blue is marker -1 but lamp 4, so the index
    // can't be computed as -marker - 1.
    switch (marcador) {
        case -2:
            return 0;  // yellow
        case -3:
            return 1;  // green
        case -4:
            return 2;  // red
        case -5:
            return 3;  // orange
        case -1:
            return 4;  // blue
        default:
            return -1;
    }
}

}  // namespace

// The position in this array is the panel number, so its order must agree with EsCoco and
// EsCocoOBonus: the coconuts sit at 3, 9, 13, 17 and 21, the bonus at 15.
const std::array<std::string, 24>& TablaPagos::NombresPaneles() {
    static const std::array<std::string, 24> kNombres{
        "pina_G",      "manzana_G",     "sandia_C",   "coco_azul", "sandia_G", "limon_C",      "limon_G",    "uva_G",
        "uva_C",       "coco_amarillo", "manzana_G2", "manzana_C", "pina_G2",  "coco_verde",   "karuvel_50", "bonus",
        "karuvel_100", "coco_rojo",     "limon_G2",   "pera_G",    "pera_C",   "coco_naranja", "cereza",     "pina_C"};
    return kNombres;
}

bool TablaPagos::EsCoco(std::int32_t panel) {
    return panel == 3 || panel == 9 || panel == 13 || panel == 17 || panel == 21;
}

bool TablaPagos::EsCocoOBonus(std::int32_t panel) { return EsCoco(panel) || panel == 15; }

std::int32_t TablaPagos::Monto(std::string_view n, const Apuestas& a, std::int32_t multiplA, std::int32_t multiplB,
                               std::int32_t& figGanadora) {
    // Draws 0, 1 and 2 give factors 10, 15 and 20 here, and 20, 30 and 40 for grande. Any other
    // draw gives factor 0, so those panels pay nothing.
    const std::int64_t chica = (multiplB >= 0 && multiplB <= 2) ? 10 + 5 * multiplB : 0;
    const std::int64_t grande = (multiplA >= 0 && multiplA <= 2) ? 20 + 10 * multiplA : 0;
    std::int64_t monto = 0;
    std::int32_t bit = 0;
    if (n == "cereza") {
        monto = a.cereza * 5LL;
        bit = Cereza;
    } else if (n == "pina_C") {
        monto = a.pina * 2LL;
        bit = Pina;
    } else if (n == "limon_C") {
        monto = a.limon * 2LL;
        bit = Limon;
    } else if (n == "manzana_C") {
        monto = a.manzana * 2LL;
        bit = Manzana;
    } else if (n == "pera_C") {
        monto = a.pera * 2LL;
        bit = Pera;
    } else if (n == "uva_C") {
        monto = a.uva * 2LL;
        bit = Uva;
    } else if (n == "sandia_C") {
        monto = a.sandia * 2LL;
        bit = Sandia;
    } else if (n == "pina_G" || n == "pina_G2") {
        monto = a.pina * chica;
        bit = Pina;
    } else if (n == "limon_G" || n == "limon_G2") {
        monto = a.limon * chica;
        bit = Limon;
    } else if (n == "manzana_G" || n == "manzana_G2") {
        monto = a.manzana * chica;
        bit = Manzana;
    } else if (n == "pera_G") {
        monto = a.pera * grande;
        bit = Pera;
    } else if (n == "uva_G") {
        monto = a.uva * grande;
        bit = Uva;
    } else if (n == "sandia_G") {
        monto = a.sandia * grande;
        bit = Sandia;
    } else if (n == "karuvel_50") {
        monto = a.karuvel * 50LL;
        bit = Karuvel;
    } else if (n == "karuvel_100") {
        monto = a.karuvel * 100LL;
        bit = Karuvel;
    } else if (n == "coco_azul") return -1;
    else if (n == "coco_amarillo") return -2;
    else if (n == "coco_verde") return -3;
    else if (n == "coco_rojo") return -4;
    else if (n == "coco_naranja") return -5;
    else if (n == "bonus") return kBonus;
    // A symbol without a stake wins nothing and sets no bit. The OR keeps the bits already set by
    // earlier panels of the same play.
    if (monto > 0) figGanadora |= bit;
    return Saturar(monto);
}

std::int32_t TablaPagos::Tabla(std::string_view nombre, std::string_view modo, const Entrada& e, Resultado& r) {
    std::int32_t monto = Monto(nombre, e.apuestas, e.multiplA, e.multiplB, r.figGanadora);
    if (modo == "sorteo_general") {
        // Works on a copy, so the lamps in the input stay as they were; the new state leaves
        // through combinacion. With the first four lit, a stop on panel 3 gives marker -1, lights
        // index 4 and turns the result into kTodosLosCocos.
        std::array<bool, 5> cocos = e.cocos;
        const int indice = IndiceCoco(monto);
        if (indice >= 0) cocos[static_cast<std::size_t>(indice)] = true;
        bool todos = true;
        for (std::size_t i = 0; i < 5; ++i) {
            r.combinacion[i] = cocos[i] ? '1' : '0';  // a char: g++ 12's -Wrestrict misfires on "0"
            todos = todos && cocos[i];
        }
        // The coconut pot pays only when a coconut lights the last lamp: on any other panel its own
        // amount stands, or the pot would pay again on every later play before it is reset.
        if (todos && indice >= 0) monto = kTodosLosCocos;
    } else if (modo == "coco_bono_explota" && monto < 0) {
        monto = 0;
    }
    return monto;
}

TablaPagos::Resultado TablaPagos::Calcular(const Entrada& e) {
    Resultado r;
    const auto& nombres = NombresPaneles();
    auto nombreDe = [&](std::int32_t panel) -> std::string_view {
        // The name array is indexed only for 0 to 23.
        return panel >= 0 && panel < 24 ? std::string_view(nombres[static_cast<std::size_t>(panel)])
                                        : std::string_view();
    };
    auto T = [&](std::int32_t panel) { return Tabla(nombreDe(panel), "coco_bono_explota", e, r); };

    const std::int32_t a = Tabla(nombreDe(e.panel), "sorteo_general", e, r);
    r.marcador = a;
    if (a >= 0) {
        // The bounce is tested first, so it wins when both draws are 1. Amounts 20 and 10 give the
        // list 20, 10 and the prize 30; a bounce onto a marker adds 0.
        if (e.reboteMisterioso == 1) {
            const std::int32_t rebote = T(e.adicionales[0]);
            r.montosPremios = std::vector<std::int32_t>{a, rebote};
            r.premio = Saturar(static_cast<std::int64_t>(a) + rebote);
        } else if (e.dobladoKaruvel == 1) {
            // The list shows the amount before and after doubling, but the prize is the second
            // entry, not the sum: 100 gives 100, 200 and pays 200.
            const std::int32_t doble = Saturar(2LL * a);
            r.montosPremios = std::vector<std::int32_t>{a, doble};
            r.premio = doble;
        } else {
            r.premio = a;
        }
        return r;
    }
    // Any marker on the stop panel pays the three further panels. A pot joins them only for the
    // full set or the bonus; a single coconut has base 0. A coconut pot of 500 with panels worth
    // 10, 0 and 40 pays 550.
    std::vector<std::int32_t> explosiones{T(e.adicionales[0]), T(e.adicionales[1]), T(e.adicionales[2])};
    std::int64_t base = 0;
    if (a == kTodosLosCocos) base = e.bonoCoco;
    else if (a == kBonus) base = e.bonoAzul;
    // Summed in 64 bits so that the total can't wrap before Saturar limits it.
    std::int64_t suma = base;
    for (auto v : explosiones) suma += v;
    r.montosPremios = std::move(explosiones);
    r.premio = Saturar(suma);
    return r;
}

}  // namespace karuvel
