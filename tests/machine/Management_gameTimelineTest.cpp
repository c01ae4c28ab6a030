// The play controller's timelines on the manual clock: when each board step comes and what it leaves
// lit, the multiplier lamps through their brake and into the next play, the bounce's steps, and the
// controls just before and just after each delay of a play's end.

#include "Management_gameFixture.h"

#include <algorithm>

namespace karuvel::test {
namespace {

constexpr double kMargen = 0.0015;  // a timed wait ends on the first millisecond frame at or after it

std::vector<int> Ordenados(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

TEST_F(MachineFixture, BoardStepsFollowTheWaitTableAndBrakeOnTheStopEntryOfTheFourthLap) {
    driver.SetFrameStep(0.001);
    cp->creditoVirtual = 10;
    Stake({1, 0, 0, 0, 0, 0, 0, 0});
    Draws d;
    d.stop = 10;  // stop table entry 4: braking begins as the head lights panel 3
    driver.Step();
    juego->ComenzarJuego();
    juego->EjecutarSorteos(d.ToJson());             // settled at once: only the three laps hold the brake back
    using Paso = std::pair<int, std::vector<int>>;  // count and the lit panels
    const auto pasos = Registrar<Paso>(
        [&] {
            return Paso{juego->count, Lit()};
        },
        [&] { return juego->corrutinaRecorrer.IsDone(); }, 30.0, "board stops");

    // The head of each step: from panel 7 to the end of the first lap, two whole laps, then 0 to 10.
    std::vector<int> cabezas;
    for (int p = 7; p < 24; ++p) cabezas.push_back(p);
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int p = 0; p < 24; ++p) cabezas.push_back(p);
    for (int p = 0; p <= 10; ++p) cabezas.push_back(p);
    // The wait before each step: the first pass without moving, then the wait each step leaves:
    // seven accelerating, the steady 0.02 s, and the seven brake waits from the step onto panel 3.
    std::vector<double> esperas{0.25, 0.25, 0.215, 0.18, 0.145, 0.11, 0.075, 0.04};
    esperas.insert(esperas.end(), 61, 0.02);
    for (double w : {0.09, 0.16, 0.23, 0.30, 0.37, 0.44, 0.51}) esperas.push_back(w);
    const std::size_t pasoFreno = 69;  // the step onto panel 3 of the fourth lap, the first brake step

    ASSERT_EQ(pasos.size(), cabezas.size() + 1);
    for (std::size_t k = 1; k < pasos.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const int cabeza = cabezas[k - 1];
        EXPECT_NEAR(pasos[k].first - pasos[k - 1].first, esperas[k - 1], kMargen);
        EXPECT_EQ(pasos[k].second.first - 1, cabeza);
        const auto& lit = pasos[k].second.second;
        EXPECT_TRUE(std::count(lit.begin(), lit.end(), cabeza)) << "the head is lit";
        EXPECT_EQ(lit.size(), k > pasoFreno ? 1u : std::min<std::size_t>(k, 3)) << "the tail goes once braking runs";
    }
    EXPECT_EQ(juego->ultimoCoco, 10);
    EXPECT_EQ(Lit(), std::vector<int>{10});
}

TEST_F(MachineFixture, BrakingBeginsOnTheFourthLapSevenStepsBeforeTheStopAndLeavesOnlyTheHead) {
    driver.SetFrameStep(0.001);
    cp->creditoVirtual = 1000;
    struct Case {
        int stop, cabezaFreno;  // the head of the step on which braking begins
    };
    // Around the wrap: braking on panel 17, on 23 just before the wrap, on the wrap itself, on 1.
    const Case cases[] = {{0, 17}, {6, 23}, {7, 0}, {8, 1}};
    const double esperasFreno[] = {0.09, 0.16, 0.23, 0.30, 0.37, 0.44, 0.51};
    for (const auto& c : cases) {
        SCOPED_TRACE("stop panel " + std::to_string(c.stop));
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        Draws d;
        d.stop = c.stop;
        driver.Step();
        juego->ComenzarJuego();
        juego->EjecutarSorteos(d.ToJson());
        struct Paso {
            int cabeza, vueltas;
            std::vector<int> lit;
            bool operator==(const Paso&) const = default;
        };
        const auto pasos = Registrar<Paso>(
            [&] {
                return Paso{juego->count - 1, juego->countClass, Lit()};
            },
            [&] { return juego->corrutinaRecorrer.IsDone(); }, 30.0, "board stops");
        const auto freno = std::find_if(pasos.begin(), pasos.end(), [&](auto& p) {
            return p.second.vueltas == 3 && p.second.cabeza == c.cabezaFreno;
        });
        ASSERT_NE(freno, pasos.end());
        ASSERT_EQ(pasos.end() - freno, 8) << "seven more steps after braking begins, then the stop";
        EXPECT_EQ(freno->second.lit.size(), 3u) << "the step braking begins on still has its tail";
        for (int k = 1; k <= 7; ++k) {
            const auto& paso = freno[k];
            EXPECT_NEAR(paso.first - freno[k - 1].first, esperasFreno[k - 1], kMargen) << "brake step " << k + 1;
            EXPECT_EQ(paso.second.cabeza, (c.cabezaFreno + k) % 24);
            EXPECT_EQ(paso.second.lit, std::vector<int>{paso.second.cabeza}) << "brake step " << k + 1;
        }
        for (auto p = pasos.begin() + 2; p != freno + 1; ++p)
            EXPECT_LE(p->first - (p - 1)->first, 0.25 + kMargen) << "no brake wait before braking begins";
        driver.AdvanceSeconds(2.0);
    }
}

TEST_F(MachineFixture, MultiplierGroupsBrakeDarkStopOnTheDrawAndGoOnFromThereNextPlay) {
    driver.SetFrameStep(0.001);
    cp->creditoVirtual = 1000;
    struct Case {
        int draw;
        std::vector<int> frenada;  // the lamp of each move after the dark first brake step
        int siguiente;             // the lamp the next play lights first (-1: not checked)
    };
    const Case cases[] = {{0, {2, 1, 0, 1, 2, 1, 0}, 1},
                          {1, {1, 0, 1, 2, 1, 0, 1}, 2},
                          {2, {0, 1, 2, 1, 0, 1, 2}, 1},
                          {3, {}, -1}};  // no lamp for this draw: the group brakes dark
    const std::vector<double> esperasFreno{0.0865, 0.1565, 0.2265, 0.2965, 0.3665, 0.4365, 0.5065};
    auto lampA = [&] { return LucesRebote::Encendida(juego->ledsGrupoA); };
    for (const auto& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        Draws d;
        d.stop = 1;  // big apple, not staked: a lost play
        d.a = d.b = c.draw;
        driver.Step();
        juego->ComenzarJuego();
        juego->EjecutarSorteos(d.ToJson());
        auto cambios = Registrar<int>(
            lampA, [&] { return juego->corrutinaRecorrer.IsDone(); }, 30.0, "board stops");
        const auto oscuro = std::find_if(cambios.rbegin(), cambios.rend(), [](auto& e) { return e.second == -1; });
        ASSERT_NE(oscuro, cambios.rend());
        const auto freno = std::vector<std::pair<double, int>>(oscuro.base() - 1, cambios.end());
        ASSERT_EQ(freno.size(), c.frenada.size() + 1);
        for (std::size_t k = 0; k < c.frenada.size(); ++k) {
            EXPECT_EQ(freno[k + 1].second, c.frenada[k]) << "move " << k + 1;
            EXPECT_NEAR(freno[k + 1].first - freno[k].first, esperasFreno[k], kMargen) << "move " << k + 1;
        }
        const int final = c.frenada.empty() ? -1 : c.frenada.back();
        EXPECT_EQ(LucesRebote::Encendida(juego->ledsGrupoB), final);
        driver.AdvanceSeconds(1.0);
        EXPECT_EQ(lampA(), final) << "the run has ended";
        if (c.siguiente < 0) continue;

        // The next play's first move, 0.5 s after the press, takes the bounce on from the stop.
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        driver.Step();
        juego->ComenzarJuego();
        const double inicio = Ahora();
        juego->EjecutarSorteos(d.ToJson());
        cambios = Registrar<int>(
            lampA, [&] { return Ahora() >= inicio + 0.6; }, 1.0, "first move");
        ASSERT_GE(cambios.size(), 2u);
        EXPECT_EQ(cambios[0].second, final);
        EXPECT_NEAR(cambios[1].first - inicio, 0.5, kMargen);
        EXPECT_EQ(cambios[1].second, c.siguiente);
        driver.RunUntil([&] { return juego->corrutinaRecorrer.IsDone(); }, 30.0, "board stops");
        driver.AdvanceSeconds(1.0);
    }
}

TEST_F(MachineFixture, BounceStepsEveryPointZeroSevenSecondsWithTheStopPanelAndTheLightLit) {
    driver.SetFrameStep(0.001);
    cp->creditoVirtual = 100;
    Stake({0, 0, 1, 2, 0, 0, 0, 0});
    Draws d;
    d.stop = 11;  // small apple, onto the small lemon on the second lap
    d.rebote = 1;
    d.cr = {5, 0, 0};
    Play(d);
    using Paso = std::pair<int, std::vector<int>>;
    const auto pasos = Registrar<Paso>(
        [&] {
            return Paso{juego->count, Lit()};
        },
        [&] { return !juego->valiToExplote; }, 10.0, "bounce explodes");

    // The first step ran with the stop: its light is the stop panel itself.
    ASSERT_FALSE(pasos.empty());
    EXPECT_EQ(pasos[0].second, (Paso{10, {11}}));
    std::vector<Paso> esperados;
    for (int luz = 10; luz >= 0; --luz) esperados.push_back({luz == 0 ? 23 : luz - 1, Ordenados({luz, 11})});
    for (int luz = 23; luz > 5; --luz) esperados.push_back({luz - 1, Ordenados({luz, 11})});
    esperados.push_back({5, {5, 11}});  // the explosion: the light stays on the target, nothing above it lit
    ASSERT_EQ(pasos.size(), esperados.size() + 1);
    for (std::size_t k = 1; k < pasos.size(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_NEAR(pasos[k].first - pasos[k - 1].first, 0.07, kMargen);
        EXPECT_EQ(pasos[k].second, esperados[k - 1]);
    }
    EXPECT_EQ(cp->premioGanado, 6);
}

// The controls: play, wallet, club, double-up choice, pass.
using Controles = std::array<int, 5>;
constexpr Controles kApagados{0, 0, 0, 0, 0};
constexpr Controles kGana{2, 2, 2, 2, 2};
constexpr Controles kPierde{2, 2, 2, 0, 0};
constexpr Controles kPierdeSinCredito{0, 2, 2, 0, 0};

struct CasoControles {
    const char* nombre;
    int credito;
    std::array<int, 8> apuestas;
    Draws draws;
    double retardo;     // from the board stop, or from the explosion of a bounce
    Controles despues;  // kApagados until then
};

void PrintTo(const CasoControles& c, std::ostream* os) { *os << c.nombre; }

Draws Con(int stop, int doble = 0, int rebote = 0, int objetivo = 0) {
    Draws d;
    d.stop = stop;
    d.doble = doble;
    d.rebote = rebote;
    d.cr = {objetivo, 0, 0};
    return d;
}

class ControlTimeline : public MachineFixture, public ::testing::WithParamInterface<CasoControles> {
protected:
    Controles Estado() {
        return {juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), monedero->estadoBoton,
                club->estadoBoton, mayorMenor->estadoBoton, pasar->estadoBoton};
    }
};

TEST_P(ControlTimeline, ControlsComeBackOnlyAfterTheirDelay) {
    const auto& c = GetParam();
    driver.SetFrameStep(0.001);
    cp->creditoVirtual = c.credito;
    Stake(c.apuestas);
    Play(c.draws);
    if (c.draws.rebote == 1) driver.RunUntil([&] { return !juego->valiToExplote; }, 10.0, "bounce explodes");
    EXPECT_EQ(Estado(), kApagados) << "at once";
    driver.AdvanceSeconds(c.retardo - 0.05);
    EXPECT_EQ(Estado(), kApagados) << "just before";
    driver.AdvanceSeconds(0.1);
    EXPECT_EQ(Estado(), c.despues) << "just after";
}

INSTANTIATE_TEST_SUITE_P(
    PlayEnds, ControlTimeline,
    ::testing::Values(CasoControles{"Win", 10, {1, 0, 0, 0, 0, 0, 0, 0}, Con(22), 1.5, kGana},
                      CasoControles{"Loss", 10, {0, 0, 0, 0, 2, 0, 0, 0}, Con(22), 1.5, kPierde},
                      CasoControles{"LossWithoutCredit", 2, {2, 0, 0, 0, 0, 0, 0, 0}, Con(2), 1.5, kPierdeSinCredito},
                      // The doubled amount shows 2 s after the stop; the controls follow 1.5 s later.
                      CasoControles{"KaruvelDouble", 10, {4, 0, 0, 0, 0, 0, 0, 0}, Con(22, 1), 3.5, kGana},
                      CasoControles{"BounceWin", 100, {0, 0, 0, 0, 0, 0, 0, 1}, Con(14, 0, 1, 16), 1.5, kGana},
                      CasoControles{"BounceLoss", 10, {0, 0, 0, 0, 1, 0, 0, 0}, Con(8, 0, 1, 9), 1.5, kPierde}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace karuvel::test
