// The pay table and the prize of a play, as a table of stakes, draws and coconut flags.

#include "machine/TablaPagos.h"
#include "machine/Management_game.h"

#include <gtest/gtest.h>

#include <limits>

namespace karuvel {
namespace {

using Apuestas = TablaPagos::Apuestas;

// One row of the table. marcador is the stop panel's own amount, or a negative marker for coconuts
// and the bonus. montos written as {} means that no breakdown is returned at all, which differs
// from a breakdown of zeros such as V{0, 0}.
struct Case {
    const char* what;
    TablaPagos::Entrada in;
    std::int32_t premio;
    std::int32_t marcador;
    std::int32_t fig;
    std::optional<std::vector<std::int32_t>> montos;
};

// The multipliers are indexes, not factors: on the big pear A = 0, 1, 2 pays x20, x30, x40, and on
// the big pineapple B = 1, 2 pays x15, x20.
TablaPagos::Entrada In(int panel, Apuestas a, int multA = 0, int multB = 0) {
    TablaPagos::Entrada e;
    e.panel = panel;
    e.apuestas = a;
    e.multiplA = multA;
    e.multiplB = multB;
    return e;
}

// Edits its own copy of the entry, so a row can set the rarer fields inline within the const
// table.
template <typename F>
TablaPagos::Entrada With(TablaPagos::Entrada e, F f) {
    f(e);
    return e;
}

// These helpers hide the figure constants of the same name inside this namespace, which is why the
// rows write karuvel::Pera for the winning figure.
Apuestas Pera(int n) {
    Apuestas a;
    a.pera = n;
    return a;
}
Apuestas Pina(int n) {
    Apuestas a;
    a.pina = n;
    return a;
}
Apuestas Cereza(int n) {
    Apuestas a;
    a.cereza = n;
    return a;
}
Apuestas KaruvelA(int n) {
    Apuestas a;
    a.karuvel = n;
    return a;
}

TEST(TablaPagos, PrizeOfAPlay) {
    using V = std::vector<std::int32_t>;
    const Case cases[] = {
        {"big pear x40", In(19, Pera(3), 2), 120, 120, karuvel::Pera, {}},
        {"big pear with A out of range", In(19, Pera(3), 3), 0, 0, 0, {}},
        {"big pear x20 and x30", In(19, Pera(1), 0), 20, 20, karuvel::Pera, {}},
        {"big pineapple x15", In(12, Pina(2), 0, 1), 30, 30, karuvel::Pina, {}},
        {"big pineapple x20", In(0, Pina(1), 0, 2), 20, 20, karuvel::Pina, {}},
        {"small pineapple x2", In(23, Pina(7)), 14, 14, karuvel::Pina, {}},
        {"big fruit with its stake 0", In(7, Pera(3), 2), 0, 0, 0, {}},
        {"cherry x5 doubled", With(In(22, Cereza(4)), [](auto& e) { e.dobladoKaruvel = 1; }), 40, 20, karuvel::Cereza,
         V{20, 40}},
        {"Karuvel 50 bounce onto Karuvel 100",
         With(In(14, KaruvelA(1)),
              [](auto& e) {
                  // A bounce adds the first extra panel to the stop: 1 x 50 on panel 14 plus 1 x
                  // 100 on panel 16 gives 150, while marcador keeps the 50 of the stop.
                  e.reboteMisterioso = 1;
                  e.adicionales = {16, 0, 0};
              }),
         150, 50, karuvel::Karuvel, V{50, 100}},
        {"bounce wins over the double",
         With(In(14, KaruvelA(1)),
              [](auto& e) {
                  // With both flags set only the bounce counts; doubling would have given 100.
                  e.reboteMisterioso = 1;
                  e.dobladoKaruvel = 1;
                  e.adicionales = {16, 0, 0};
              }),
         150, 50, karuvel::Karuvel, V{50, 100}},
        {"small grape unstaked, bounce onto a coconut",
         With(In(8, Apuestas{}),
              [](auto& e) {
                  // Panel 9 is a coconut, whose negative marker must count as 0 here and not be
                  // taken off the prize.
                  e.reboteMisterioso = 1;
                  e.adicionales = {9, 0, 0};
              }),
         0, 0, 0, V{0, 0}},
        {"last coconut lit: coconut pot plus explosions",
         With(In(3, Cereza(1)),
              [](auto& e) {
                  // Panel 3 lights the missing fifth flag, so the pot of 900 is paid. The
                  // explosions add 1 x 5 for the cherry on 22 and 0 each for the coconut on 9 and
                  // the bonus on 15, giving 905.
                  e.cocos = {true, true, true, true, false};
                  e.bonoCoco = 900;
                  e.adicionales = {22, 9, 15};
              }),
         905, TablaPagos::kTodosLosCocos, karuvel::Cereza, V{5, 0, 0}},
        {"bonus panel: blue pot plus explosions",
         With(In(15, Apuestas{1, 1, 0, 0, 0, 0, 0, 0}, 0, 1),
              [](auto& e) {
                  // 500 from the pot, 1 x 5 on panel 22, 0 on the coconut and 1 x 15 on panel 0 (B
                  // = 1) make 520. The figures are bit flags, so two winners are joined with |.
                  e.bonoAzul = 500;
                  e.adicionales = {22, 9, 0};
              }),
         520, TablaPagos::kBonus, karuvel::Cereza | karuvel::Pina, V{5, 0, 15}},
        {"coconut with two flags lit: explosions only",
         With(In(13, Cereza(2)),
              [](auto& e) {
                  // This stop can light a third flag at most, so the 900 stays in the pot: 2 x 5
                  // twice, plus 0 for the coconut on 3.
                  e.cocos = {true, false, true, false, false};
                  e.bonoCoco = 900;
                  e.adicionales = {22, 22, 3};
              }),
         20, -3, karuvel::Cereza, V{10, 10, 0}},
        {"all coconuts lit but a fruit stop: its own amount",
         With(In(22, Cereza(2)),
              [](auto& e) {
                  // Five lit flags alone pay nothing; the stop itself has to be a coconut.
                  e.cocos = {true, true, true, true, true};
                  e.bonoCoco = 900;
              }),
         10,
         10,
         karuvel::Cereza,
         {}},
        {"all coconuts lit, stop on the bonus: the blue pot",
         With(In(15, Apuestas{}),
              [](auto& e) {
                  e.cocos = {true, true, true, true, true};
                  e.bonoAzul = 7;
                  e.bonoCoco = 900;
              }),
         7, TablaPagos::kBonus, 0, V{0, 0, 0}},
        {"pot near the limit does not wrap",
         With(In(15, Cereza(30)),
              [](auto& e) {
                  // Adding 3 x 150 to the largest 32-bit value would overflow, so the sum has to
                  // stop at the maximum.
                  e.bonoAzul = std::numeric_limits<std::int32_t>::max();
                  e.adicionales = {22, 22, 22};
              }),
         std::numeric_limits<std::int32_t>::max(), TablaPagos::kBonus, karuvel::Cereza, V{150, 150, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = TablaPagos::Calcular(c.in);
        EXPECT_EQ(r.premio, c.premio);
        EXPECT_EQ(r.marcador, c.marcador);
        EXPECT_EQ(r.figGanadora, c.fig);
        EXPECT_EQ(r.montosPremios, c.montos);
    }
}

TEST(TablaPagos, EveryPanelPaysItsRule) {
    // Every stake is different, so a panel that read the wrong one would give another amount:
    // panel 19 pays 5 x 30 = 150 for the pear, panel 16 pays 8 x 100 = 800. The negative entries
    // are the markers of the coconuts and of the bonus panel 15.
    Apuestas a{1, 2, 3, 4, 5, 6, 7, 8};  // cherry 1 ... Karuvel 8
    // A = 1 (x30), B = 2 (x20).
    const std::int32_t expected[24] = {40, 80, 14,  -1, 210, 6,  60, 180, 12, -2, 80, 8,
                                       40, -3, 400, -6, 800, -4, 60, 150, 10, -5, 5,  4};
    for (int p = 0; p < 24; ++p) {
        std::int32_t fig = 0;
        EXPECT_EQ(TablaPagos::Monto(TablaPagos::NombresPaneles()[static_cast<std::size_t>(p)], a, 1, 2, fig),
                  expected[p])
            << "panel " << p;
    }
    // An unknown panel name pays 0 and is not an error.
    std::int32_t fig = 0;
    EXPECT_EQ(TablaPagos::Monto("otro", a, 1, 2, fig), 0);
}

TEST(TablaPagos, CoconutFlagsOfTheStopPanel) {
    TablaPagos::Entrada e = In(17, Apuestas{});  // red coconut
    // Flags 0 and 3 are lit beforehand, and the red coconut adds flag 2. The marker comes back
    // even though nothing is staked.
    e.cocos = {true, false, false, true, false};
    TablaPagos::Resultado r;
    EXPECT_EQ(TablaPagos::Tabla("coco_rojo", "sorteo_general", e, r), -4);
    EXPECT_EQ(r.combinacion, (std::array<std::string, 5>{"1", "0", "1", "1", "0"}));
    EXPECT_EQ(TablaPagos::Tabla("coco_rojo", "coco_bono_explota", e, r), 0) << "a marker counts 0 in an explosion";
}

}  // namespace
}  // namespace karuvel
