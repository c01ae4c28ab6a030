// The double-up: the settlement of each draw, the light's stop on the drawn lamp for every draw and
// reply timing, the outcome of a win and of a loss, the chance game and the completion of the sixth
// win, each with its timeline.

#include "DobladoFixture.h"

#include <limits>

namespace karuvel::test {
namespace {

// Drives the double-up on a manual clock: a test sets a pending prize, chooses high, lets the
// reply come after a set delay and reads the light's moves, the counters and the control states as
// frames pass. The settlement is computed when the draws are applied, but the prize and the win
// count move later, when the light stops, and a loss then goes on to the chance game. Prize,
// credit and win count live in objects shared by the whole scene, so tests that loop over cases
// put them back between turns.
constexpr const char* kMayor = "controles/img_mayor";

// Helpers for one turn of the double-up. The order is Premio, then Doblar: the stake must be in
// place before the choice is pressed.
class MayorMenorTest : public DobladoFixture {
protected:
    // The choice of high; the request it sends clears the settled flag until its reply is applied.
    void ElegirMayor() {
        // Cleared before the press, so the turn starts unsettled whatever an earlier turn left in
        // this static flag.
        Servidor_Slim::stateConnection = false;
        driver.Press(kMayor);
    }

    // A prize pending on `creditos` credits, as the double-up finds it after a win.
    void Premio(int premio, int creditos = 10) {
        // The prize goes into both counters because they do different work: premioGanado is the
        // amount on show, credito_despues the stake the next settlement doubles. State 2 below is
        // what the tests read on the choice when it is on offer.
        cp->premioGanado = premio;
        cp->credito_despues = premio;
        cp->creditoVirtual = creditos;
        mayorMenor->EventBtnMayMen(2);
    }

    // Chooses high, the reply comes after `tras` s, and runs until the light has stopped.
    std::vector<Paso> Doblar(int sorteo, int oportunidad, double tras = 0.2) {
        // Taken before the press, so the reply delay and the times of the recorded steps both
        // count from the choice.
        const double t0 = engine::Time::time();
        ElegirMayor();
        return SeguirLuz(t0, tras, sorteo, oportunidad);
    }
};

// High wins on draws 2 and 3, low on 0 and 1. The result text holds, in order: the amount
// returned, the chance number, the win count after the turn, the completion mark, the help count
// and the stake. A win on 40 with one earlier win gives 80 and count 2; a loss leaves the count as
// it was.
TEST_F(MayorMenorTest, SettlementOfEachDraw) {
    struct Caso {
        const char* nombre;
        int veces, mayor, menor, sorteo, apuesta, oportunidad;
        std::string texto;
        // The doubled and the rounded amount, present only when the sixth win completes the game.
        // Rounding goes to the next hundred above, so an exact 100 becomes 200 and 260 becomes
        // 300.
        std::optional<std::pair<int, int>> montos;
    };
    // Doubling this stake would overflow a 32-bit integer; the expected result is the maximum
    // itself.
    const int maximo = std::numeric_limits<std::int32_t>::max();
    const Caso casos[] = {
        {"high wins on 2", 1, 1, 0, 2, 40, 3, "80|3|2|0|4|40", {}},
        {"high wins on 3", 2, 1, 0, 3, 40, 3, "80|3|3|0|4|40", {}},
        {"low wins on 0", 1, 0, 1, 0, 25, 3, "50|3|2|0|4|25", {}},
        {"high loses on 1", 1, 1, 0, 1, 40, 3, "0|3|1|0|4|40", {}},
        {"a lost stake comes back with chance 7", 1, 1, 0, 1, 40, 7, "40|7|1|0|4|40", {}},
        {"low loses on 3", 3, 0, 1, 3, 40, 12, "0|12|3|0|4|40", {}},
        {"a draw above the lamps is a loss", 1, 1, 0, 4, 40, 3, "0|3|1|0|4|40", {}},
        {"a negative draw is a loss", 1, 0, 1, -1, 40, 3, "0|3|1|0|4|40", {}},
        {"no side chosen wins nothing", 1, 0, 0, 2, 40, 3, "0|3|1|0|4|40", {}},
        {"sixth win rounds 260 up to 300", 5, 1, 0, 2, 130, 3, "300|3|6|1,260|4|130", std::make_pair(260, 300)},
        {"sixth win rounds 100 up to 200", 5, 0, 1, 1, 50, 3, "200|3|6|1,100|4|50", std::make_pair(100, 200)},
        {"sixth win rounds 40 up to 100", 5, 1, 0, 3, 20, 3, "100|3|6|1,40|4|20", std::make_pair(40, 100)},
        {"doubling the largest stake stays in range",
         1,
         1,
         0,
         2,
         maximo,
         3,
         std::to_string(maximo) + "|3|2|0|4|" + std::to_string(maximo),
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The same controller serves all the cases, so its inputs are set again each time, and
        // isWin is lowered so that a win cannot carry over into the next case.
        mayorMenor->vecesGanado = c.veces;
        mayorMenor->nSorteoOportunidad = c.oportunidad;
        mayorMenor->contenedorAyuda = 4;
        mayorMenor->isWin = false;
        EXPECT_EQ(mayorMenor->CalculoSorteo(c.mayor, c.menor, c.sorteo, c.apuesta), c.texto);
        EXPECT_EQ(mayorMenor->montosPremios, c.montos);
        // The returned amount alone does not tell a win: with chance 7 a lost stake of 40 comes
        // back as 40, yet isWin must stay false.
        EXPECT_EQ(mayorMenor->isWin, c.texto.front() != '0' && c.oportunidad != 7);
        EXPECT_EQ(mayorMenor->vecesGanado, c.veces) << "the win count moves only when the light stops";
    }
}

TEST_F(MayorMenorTest, TheSettlementRecordsTheTurnAndTheMachineCredit) {
    struct Caso {
        const char* nombre;
        // The low side comes first here and in JugadaDoblado, while CalculoSorteo takes the high
        // side first. Swapping them would settle the opposite bet.
        int menor, mayor, sorteo, oportunidad;
        int resultado;
        // Both texts are written low,high. A draw of 2 or 3 is recorded as 0,1 and a draw of 0 or
        // 1 as 1,0; a turn with no side chosen is recorded with the bet 0,1.
        const char *sorteoTexto, *apuesta;
    };
    const Caso casos[] = {
        {"a win", 0, 1, 2, 3, 80, "0,1", "0,1"},
        {"a loss", 0, 1, 0, 3, 0, "1,0", "0,1"},
        {"a loss with chance 7 gives the stake back", 1, 0, 3, 7, 40, "0,1", "1,0"},
        {"no side chosen", 0, 0, 1, 3, 0, "1,0", "0,1"},
    };
    // A fixed clock makes the recorded time predictable; the check below compares it up to the
    // minutes.
    engine::LocalTime::SetNow({2026, 12, 27, 9, 5, 7});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mayorMenor->vecesGanado = 1;
        mayorMenor->contenedorAyuda = 3;
        cp->creditoVirtual = 15;
        cp->credito_antes = 15;
        // This field is the stake on the way in and the result on the way out, so it is set again
        // for each case. On a win 40 becomes 80, and the machine credit becomes 15 + 80 = 95.
        cp->credito_despues = 40;
        // The draws must be loaded first, since JugadaDoblado settles with the values stored here.
        // Both numbers arrive as text.
        mayorMenor->ResultadoDoblado(
            Json{{"sorteo_oportunidad", std::to_string(c.oportunidad)}, {"sorteo_doblado", std::to_string(c.sorteo)}});
        mayorMenor->JugadaDoblado(c.menor, c.mayor);
        EXPECT_EQ(cp->credito_despues, c.resultado);
        EXPECT_EQ(juego->ultimoGanado, c.resultado);
        EXPECT_EQ(datos->creditoMaquina, 15 + c.resultado);
        const auto& j = mayorMenor->jugadaDoblado;
        EXPECT_EQ(j.credito_antes, "15");
        EXPECT_EQ(j.credito_despues, c.resultado);
        EXPECT_EQ(j.credito_apostado, "40");
        EXPECT_EQ(j.sorteo_doblado, c.sorteoTexto);
        EXPECT_EQ(j.apuesta, c.apuesta);
        EXPECT_EQ(j.jd_oportunidad, std::to_string(c.oportunidad));
        EXPECT_EQ(j.jd_ayuda, "3");
        EXPECT_EQ(j.jd_completado, "0");
        EXPECT_EQ(j.credito_maquina, std::to_string(15 + c.resultado));
        EXPECT_EQ(j.usuario, "77");
        EXPECT_EQ(j.fecha_hora.substr(0, 17), "2026-12-27 09-05-");
        EXPECT_TRUE(mayorMenor->isEnabledSecondGame);
    }
    // The clock is global, so it is handed back for the tests that follow.
    engine::LocalTime::UseSystemTime();
}

TEST_F(MayorMenorTest, BadDrawsChangeNothing) {
    mayorMenor->nSorteoOportunidad = 5;
    mayorMenor->RandomDoblado = 1;
    // A missing number, a non-numeric one and a fraction. In the last case the chance 7 is valid
    // and only the draw is bad, so the stored 5 shows that neither value is kept unless both
    // parse.
    for (const Json& sorteos :
         {Json{{"sorteo_doblado", "2"}}, Json{{"sorteo_oportunidad", "x"}, {"sorteo_doblado", "2"}},
          Json{{"sorteo_oportunidad", "7"}, {"sorteo_doblado", "2.5"}}}) {
        SCOPED_TRACE(sorteos.dump());
        EXPECT_THROW(mayorMenor->ResultadoDoblado(sorteos), std::runtime_error);
        EXPECT_EQ(mayorMenor->nSorteoOportunidad, 5);
        EXPECT_EQ(mayorMenor->RandomDoblado, 1);
        EXPECT_FALSE(mayorMenor->isEnabledSecondGame);
    }
}

TEST_F(MayorMenorTest, TheLightStopsOnTheDrawnLampForEveryDrawAndReplyTiming) {
    driver.SetFrameStep(0.01);
    struct Caso {
        int sorteo;
        double respuestaTras;
    };
    std::vector<Caso> casos;
    // From lamp 0 the light reaches lamp 3 on moves 3, 9 and 15, the third time after about 15 x
    // 0.09 = 1.35 s. Replies at 0 and 0.5 s therefore come before the light may brake, and one at
    // 2.7 s after it.
    for (int sorteo = 0; sorteo < 4; ++sorteo)
        for (double tras : {0.0, 0.5, 2.7}) casos.push_back({sorteo, tras});
    // Draws outside the four lamps brake wherever the light is.
    casos.push_back({7, 0.0});
    casos.push_back({-1, 1.0});
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "draw " << c.sorteo << ", reply after " << c.respuestaTras << " s");
        Premio(5);
        const auto pasos = Doblar(c.sorteo, 3, c.respuestaTras);
        ASSERT_GE(pasos.size(), 13u);
        // The last twelve moves are the braking ones, so the step they start from is thirteenth
        // from the end.
        const std::size_t primerFreno = pasos.size() - 13;
        const int parada = pasos.back().lampara;
        if (c.sorteo >= 0 && c.sorteo < 4) EXPECT_EQ(parada, c.sorteo);
        else EXPECT_GE(parada, 0);
        // A full swing 0, 1, 2, 3, 2, 1 takes six moves, so twelve braking moves are two swings
        // and bring the light back to the lamp where braking began.
        EXPECT_EQ(pasos[primerFreno].lampara, parada) << "braking begins on the lamp where it ends";
        // The lamp-3 arrivals before braking, however early the reply came.
        int llegadas = 0;
        for (std::size_t i = 0; i <= primerFreno; ++i) llegadas += pasos[i].lampara == 3;
        EXPECT_GE(llegadas, 3);
        EXPECT_GE(pasos[primerFreno].t, c.respuestaTras - 1e-6) << "no braking before the reply";
        // Running at 0.09 s a move, then the braking delays 0.1 + k x 0.0289 s.
        EXPECT_NEAR(pasos[1].t - pasos[0].t, 0.09, 0.011);
        // The delays grow from 0.1289 s to 0.4468 s. The tolerance is one 0.01 s frame and a
        // little more, as a wait can only end on a frame.
        for (std::size_t k = 1; k <= 12; ++k)
            EXPECT_NEAR(pasos[primerFreno + k].t - pasos[primerFreno + k - 1].t, 0.1 + 0.0289 * static_cast<double>(k),
                        0.011)
                << "braking step " << k;
        // The lit lamp runs 0, 1, 2, 3, 2, 1, 0, 1 ...
        for (std::size_t i = 1; i < pasos.size(); ++i) EXPECT_EQ(std::abs(pasos[i].lampara - pasos[i - 1].lampara), 1);
        driver.AdvanceSeconds(0.05);
        EXPECT_EQ(LamparaEncendida(), parada) << "the drawn lamp stays lit";
        const bool gana = c.sorteo == 2 || c.sorteo == 3;
        EXPECT_EQ(cp->premioGanado, gana ? 10 : 0);
        // Long enough for the slowest ending: the chance game's tenth tick comes 3.2 s after the
        // stop and the pots return 1.2 s after that.
        driver.AdvanceSeconds(5.0);  // the win animation, or the chance game of a loss
        // Six of the cases win, so without this the count could climb to the sixth win, which ends
        // the game in another way.
        mayorMenor->vecesGanado = 1;
    }
}

TEST_F(MayorMenorTest, AWinRaisesThePrizeCountsItAndOffersTheNextTurn) {
    WinFiveOnTheCherry();
    ASSERT_EQ(driver.TriggerListenerState(kMayor, 0), 2);
    const int guardadas = juego->cont_cap_pantall;
    mayorMenor->contenedorAyuda = 5;  // no help at this count
    ElegirMayor();
    // The choice switches everything off and marks the side.
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("controles/btn_pasar", 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("controles/img_premiar", 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("btn_jugar", 0), 0);
    EXPECT_EQ(monedero->estadoBoton, 0);
    EXPECT_EQ(club->estadoBoton, 0);
    EXPECT_EQ(rueda->estadoBoton, 0);
    EXPECT_TRUE(indicadorMayor->activeSelf());
    EXPECT_FALSE(indicadorMenor->activeSelf());
    EXPECT_TRUE(Management_game::isRun);
    // Returns once the light has stopped, so the checks below read the state at the stop, before
    // the win animation has given the controls back.
    SeguirLuz(engine::Time::time(), 0.1, 3, 4);

    EXPECT_EQ(cp->premioGanado, 10);
    EXPECT_EQ(textoPremio->text, "10");
    EXPECT_EQ(mayorMenor->vecesGanado, 2);
    EXPECT_EQ(textoCoco->text, "2") << "the win count on the coconut pot's display";
    EXPECT_FALSE(indicadorMayor->activeSelf());
    EXPECT_FALSE(Management_game::isRun);
    EXPECT_EQ(juego->cont_cap_pantall, guardadas + 1);
    // The controls come back with the win animation, 0.4 s later; the pass and the bets stay off.
    driver.AdvanceSeconds(0.3);
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0);
    driver.AdvanceSeconds(0.2);
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 2);
    EXPECT_EQ(driver.TriggerListenerState("controles/img_premiar", 0), 2);
    EXPECT_EQ(driver.TriggerListenerState("btn_jugar", 0), 2);
    EXPECT_EQ(monedero->estadoBoton, 2);
    EXPECT_EQ(driver.TriggerListenerState("controles/btn_pasar", 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("botones/bet0", 0), 0);
    EXPECT_EQ(cp->credito_despues, 10) << "the next turn stakes the doubled prize";
}

TEST_F(MayorMenorTest, AWinThatReachesTheHelpCountLeavesTheRestToTheHelpAnimation) {
    WinFiveOnTheCherry();
    const int guardadas = juego->cont_cap_pantall;
    // The win raises the count from 1 to 2, which is the count that brings the help.
    mayorMenor->contenedorAyuda = 2;
    randomOffset = 3;  // the help draw
    ElegirMayor();
    SeguirLuz(engine::Time::time(), 0.1, 2, 4);
    EXPECT_EQ(mayorMenor->vecesGanado, 2);
    EXPECT_TRUE(mayorMenor->habilitarAyuda);
    EXPECT_TRUE(mayorMenor->ledAnimacionOf);
    // The server's draw was 2, so a 3 here can only have come from the device's random source, set
    // by randomOffset.
    EXPECT_EQ(mayorMenor->RandomDoblado, 3) << "the help proposes a side, drawn on the device";
    EXPECT_TRUE(animacion->animaAyudaCorrutina.IsRunning()) << "the help animation runs";
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(juego->cont_cap_pantall, guardadas) << "the help animation saves the play";
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0);
}

TEST_F(MayorMenorTest, TheChanceGameLastsSevenToTenTicksAndEndsOnTheServersNumber) {
    driver.SetFrameStep(0.01);
    struct Caso {
        const char* nombre;
        int aleatorio;  // the number the device draws on every other tick
        int servidor;
        int ticks;
    };
    // The device's source gives the same number throughout, so in the first case a match is there
    // from its first draw; that the game still runs seven ticks shows the minimum length.
    const Caso casos[] = {
        {"a device number equal to the server's stops it at the seventh tick", 5, 5, 7},
        {"otherwise the tenth tick shows the server's number", 5, 9, 10},
        {"a server number outside 1 to 13 still ends it", 5, 40, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Premio(5, 10);
        Doblar(1, c.servidor);
        ASSERT_EQ(cp->premioGanado, 0);
        // The range ending at 13 gets one less than the wanted number, because the game counts
        // from 1 and the source from 0. Other draws take their lowest value.
        engine::Random::SetIntSource([&](int lo, int hi) { return hi == 13 ? c.aleatorio - 1 : lo; });
        // Each tick raises k; the last one puts it back to 0.
        std::vector<double> ticks;
        const double t0 = engine::Time::time();
        int kAntes = mayorMenor->k;
        // The longest game ends at about 2.3 + 9 x 0.1 = 3.2 s, inside this limit. Ticks are ten
        // frames apart, so comparing k after each frame misses none, and the return to 0 counts as
        // the last tick.
        while (engine::Time::time() - t0 < 4.0) {
            driver.Step();
            if (mayorMenor->k != kAntes) ticks.push_back(engine::Time::time() - t0);
            const bool fin = mayorMenor->k == 0 && kAntes != 0;
            kAntes = mayorMenor->k;
            if (fin) break;
        }
        // Put back before the ASSERT below, which would leave the test at once, because the source
        // above refers to this test's local cases.
        engine::Random::SetIntSource([this](int lo, int) { return lo + randomOffset; });
        ASSERT_EQ(static_cast<int>(ticks.size()), c.ticks);
        EXPECT_NEAR(ticks.front(), 2.3, 0.02) << "the game starts 2.3 s after the light stops";
        for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 0.1, 0.011);
        EXPECT_EQ(textoAzul->text, std::to_string(c.servidor));
        driver.AdvanceSeconds(5.0);
        mayorMenor->containerOport = 0;
    }
}

}  // namespace
}  // namespace karuvel::test

namespace karuvel::test {
namespace {

// Adds the wait for the end of the chance game, from which the later delays of a play's end are
// measured.
class MayorMenorFinTest : public MayorMenorTest {
protected:
    // Runs until the chance game has ended; returns its end time.
    double FinDelJuego() {
        int kAntes = mayorMenor->k;
        double fin = -1;
        driver.RunUntil(
            [&] {
                // The end is the change of k from non-zero to 0, not the value 0 itself: k is also
                // 0 during the 2.3 s before the first tick, and a plain test for 0 would end the
                // wait at once.
                const bool termino = mayorMenor->k == 0 && kAntes != 0;
                kAntes = mayorMenor->k;
                if (termino) fin = engine::Time::time();
                return termino;
            },
            10.0, "the chance game ends");
        return fin;
    }
};

TEST_F(MayorMenorFinTest, ChanceSevenGivesTheStakeBackAndOffersTheDoubleUpAgain) {
    driver.SetFrameStep(0.01);
    Premio(40, 10);
    mayorMenor->vecesGanado = 3;
    mayorMenor->ultimoGanadoDoblar = 3;
    mayorMenor->contenedorAyuda = 5;
    Doblar(1, 7);
    EXPECT_EQ(cp->premioGanado, 0) << "the light stops on a loss";
    // The settlement ran when the reply was applied, so the machine credit is already 50 while the
    // prize on show is 0 until the chance game ends.
    EXPECT_EQ(datos->creditoMaquina, 10 + 40) << "the settlement already counts the stake back";
    FinDelJuego();
    EXPECT_EQ(cp->premioGanado, 40);
    EXPECT_EQ(textoPremio->text, "40");
    EXPECT_EQ(mayorMenor->vecesGanado, 3);
    EXPECT_EQ(LamparaEncendida(), -1);
    // The controls return between 0.45 and 0.55 s after the game's end.
    driver.AdvanceSeconds(0.45);
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0);
    driver.AdvanceSeconds(0.1);
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 2);
    EXPECT_EQ(cp->credito_despues, 40);
}

TEST_F(MayorMenorFinTest, AnyOtherNumberEndsThePlay) {
    driver.SetFrameStep(0.01);
    struct Caso {
        const char* nombre;
        int creditos;
    };
    for (const Caso& c : {Caso{"with credit left", 10}, Caso{"with no credit left", 0}}) {
        SCOPED_TRACE(c.nombre);
        // A static flag, lowered so that only this case's ending can raise it; it is expected up
        // just when no credit is left.
        Management_game::isFinished = false;
        Premio(40, c.creditos);
        mayorMenor->vecesGanado = 3;
        mayorMenor->contenedorAyuda = 5;
        mult->EventoBtnApuesta(0);  // as at the start of the play
        juego->desabilitar = true;
        Doblar(0, 4);
        // A marker text on both displays, so the values read later must have been written after
        // the light stopped.
        textoAzul->text = "x";
        textoCoco->text = "x";
        // The waits below subtract the time already spent since this moment, which keeps their
        // checks at fixed distances from the end whatever number of frames came before.
        const double fin = FinDelJuego();
        EXPECT_EQ(textoAzul->text, "4") << "the game ends on the server's number";
        EXPECT_EQ(cp->premioGanado, 0);
        EXPECT_EQ(mayorMenor->vecesGanado, 1);
        EXPECT_EQ(monedero->estadoBoton, 2);
        EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0);
        EXPECT_EQ(driver.TriggerListenerState("btn_jugar", 0), c.creditos > 0 ? 2 : 0);
        EXPECT_EQ(driver.TriggerListenerState("botones/bet0", 0), c.creditos > 0 ? 2 : 0);
        EXPECT_EQ(Management_game::isFinished, c.creditos == 0);
        // The pots come back on their displays 1.2 s later.
        driver.AdvanceSeconds(1.15 - (engine::Time::time() - fin));
        EXPECT_EQ(textoAzul->text, "4");
        driver.AdvanceSeconds(0.1);
        EXPECT_EQ(textoAzul->text, "5000");
        EXPECT_EQ(textoCoco->text, "3000");
        // With no credit the board goes dark after 3.8 s and the attract lamps start after 4 s.
        for (auto* lamp : lamps) lamp->SetActive(true);
        driver.AdvanceSeconds(3.75 - (engine::Time::time() - fin));
        // All 24 lamps were lit by hand just above, so that the board going dark can be seen; with
        // credit left they stay lit.
        EXPECT_EQ(Lit().size(), 24u);
        driver.AdvanceSeconds(0.1);
        EXPECT_EQ(Lit().size(), c.creditos > 0 ? 24u : 0u);
        EXPECT_FALSE(animacion->IsInvoking("Bucle_infinito"));
        driver.AdvanceSeconds(0.2);
        EXPECT_EQ(animacion->IsInvoking("Bucle_infinito"), c.creditos == 0);
    }
}

TEST_F(MayorMenorFinTest, TheSixthWinBlinksCountsUpToTheRoundedAmountAndPassesItOut) {
    driver.SetFrameStep(0.01);
    Premio(130, 7);
    mayorMenor->vecesGanado = 5;
    mayorMenor->contenedorAyuda = 2;
    Doblar(3, 4);
    const double t0 = engine::Time::time();
    EXPECT_EQ(cp->premioGanado, 260);
    EXPECT_EQ(mayorMenor->vecesGanado, 6);
    // The settlement counts the rounded 300 from the start, although the prize still shows 260 and
    // has to count up to it.
    EXPECT_EQ(datos->creditoMaquina, 7 + 300);
    // Blinking: the prize display goes off and on every 0.1 s, nothing moves until 6.9 s.
    int cambios = 0;
    bool visible = textoPremio->enabled();
    while (engine::Time::time() - t0 < 6.85) {
        driver.Step();
        if (textoPremio->enabled() != visible) {
            ++cambios;
            visible = textoPremio->enabled();
        }
        ASSERT_EQ(cp->premioGanado, 260);
    }
    // About 68 changes fit into 6.85 s at one every 0.1 s; the bound leaves room for frame
    // rounding.
    EXPECT_GE(cambios, 60);
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0) << "no further turn after the sixth win";
    // Counting: one a tick of 0.09 s from 6.9 s, up to 300.
    driver.RunUntil([&] { return cp->premioGanado == 261; }, 1.0, "the count starts");
    const double cuenta = engine::Time::time() - t0;
    EXPECT_NEAR(cuenta, 6.9 + 0.09, 0.02);
    driver.RunUntil([&] { return cp->premioGanado == 300; }, 10.0, "the count ends");
    // From 261 to 300 there are 39 ticks of 0.09 s, about 3.51 s.
    EXPECT_NEAR(engine::Time::time() - t0 - cuenta, 39 * 0.09, 0.05);
    EXPECT_EQ(textoCoco->text, "0");
    // Passing out: from 1 s after the count ended, 10 a frame.
    driver.AdvanceSeconds(0.95);
    EXPECT_EQ(cp->premioGanado, 300);
    driver.RunUntil([&] { return cp->premioGanado < 300; }, 0.2, "the passing out starts");
    std::vector<int> pasos;
    int premio = cp->premioGanado;
    // RunUntil above already ran the first passing step, so it is entered by hand; the loop adds
    // the other 29.
    pasos.push_back(300 - premio);
    while (cp->premioGanado > 0) {
        driver.Step();
        pasos.push_back(premio - cp->premioGanado);
        premio = cp->premioGanado;
    }
    EXPECT_EQ(pasos, std::vector<int>(30, 10));
    // Thirty steps of 10 move the whole 300 onto the 7 credits.
    EXPECT_EQ(cp->creditoVirtual, 307);
    driver.Step(2);
    EXPECT_EQ(mayorMenor->vecesGanado, 1);
    EXPECT_EQ(driver.TriggerListenerState("botones/bet0", 0), 1);
    EXPECT_EQ(driver.TriggerListenerState("btn_jugar", 0), 2);
    EXPECT_EQ(driver.TriggerListenerState(kMayor, 0), 0);
    EXPECT_EQ(driver.TriggerListenerState("controles/img_premiar", 0), 0);
    EXPECT_EQ(LamparaEncendida(), -1);
    EXPECT_EQ(textoAzul->text, "5000");
    driver.AdvanceSeconds(1.5);
    EXPECT_EQ(cp->creditoVirtual, 307) << "no step left over";
    // A step never moves more than what is left.
    cp->premioGanado = 5;
    // Called directly with 5 left, less than the usual step of 10: only 5 move, and 307 becomes
    // 312.
    mayorMenor->sub_Pasar();
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_EQ(cp->creditoVirtual, 312);
}

TEST_F(MayorMenorFinTest, APausedLightHoldsItsLampUntilResumed) {
    driver.SetFrameStep(0.01);
    Premio(5);
    ElegirMayor();
    driver.AdvanceSeconds(0.5);
    mayorMenor->Parar_Jugada_d(Estado::Apagado);
    const int lampara = LamparaEncendida();
    // At 0.09 s a move the running light would make some twenty moves in this time, so an
    // unchanged lamp means it is held.
    driver.AdvanceSeconds(2.0);
    EXPECT_EQ(LamparaEncendida(), lampara);
    mayorMenor->Parar_Jugada_d(Estado::Encendido);
    // The reply comes only after the resume, so the light must still run on and brake to reach the
    // drawn lamp 2.
    Responder(2, 3);
    driver.RunUntil([&] { return !mayorMenor->coroutineLedDoblar.IsRunning() && mayorMenor->countClass2 == 0; }, 10.0,
                    "the light stops");
    EXPECT_EQ(LamparaEncendida(), 2);
}

}  // namespace
}  // namespace karuvel::test
