// The play controller driven directly: the board run's braking for every stop panel, the lamps'
// stops, the outcomes of the stop panel, the play cycle's controls and the saved play's screenshot.

#include "Management_gameFixture.h"

#include "platform/io/Files.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ScreenCapture.h"
#include "platform/prefs/PlayerPrefs.h"

#include <filesystem>

namespace karuvel::test {
namespace {

constexpr std::array<int, 8> kNada{0, 0, 0, 0, 0, 0, 0, 0};

TEST_F(MachineFixture, BoardStopsOnEveryDrawnPanelAfterThreeLaps) {
    // Enough for 24 plays at one credit each, whatever they pay.
    cp->creditoVirtual = 1000;
    for (int stop = 0; stop < 24; ++stop) {
        SCOPED_TRACE("stop panel " + std::to_string(stop));
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        Draws d;
        d.stop = stop;
        const int laps = Play(d);
        // Even with the reply in after 0.3 seconds, the light has to complete three laps before it
        // may stop.
        EXPECT_GE(laps, 3);
        // Holds for every stop panel, not just for coconuts.
        EXPECT_EQ(juego->ultimoCoco, stop);
        EXPECT_EQ(karuvelLuz->activeSelf(), TablaPagos::EsCocoOBonus(stop)) << "the Karuvel lamp flashes on coconuts";
        if (!TablaPagos::EsCocoOBonus(stop)) {
            // When the run ends, count is already one past the lit panel. For stop 23 that means
            // 24, so the last step is not wrapped to 0.
            EXPECT_EQ(juego->count - 1, stop);
            EXPECT_EQ(Lit(), std::vector<int>{stop}) << "only the head stays lit";
        }
        // End whatever the stop started before the next play: a coconut or bonus stop ends with its
        // bonus.
        if (TablaPagos::EsCocoOBonus(stop))
            driver.RunUntil([&] { return juego->cont_cap_pantall == stop + 1; }, 60.0, "the coconut bonus ends");
        driver.AdvanceSeconds(2.0);
        // A pending prize would make the next press collect instead of starting a play, so it is
        // dropped before the play is closed.
        cp->premioGanado = 0;
        juego->TerminarJugada();
        juego->validacionCocos = false;
        // With the coconuts unlit again, every coconut stop is handled as one that is not the
        // last. Left lit, they would add up over the loop until the coconut pot paid out.
        juego->cocoAmarilloBool = juego->cocoVerdeBool = juego->cocoRojoBool = juego->cocoNaranjaBool =
            juego->cocoAzulBool = false;
        pots->completoVerde = false;
    }
}

TEST_F(MachineFixture, LateAndEarlyRepliesBrakeAtTheNextPassOfTheStopEntry) {
    cp->creditoVirtual = 100;
    // One reply arrives almost at once, the other long after the minimum number of laps.
    for (double replyAfter : {0.05, 9.0}) {
        SCOPED_TRACE(replyAfter);
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        Draws d;
        d.stop = 0;  // braking begins with count 18: the head passes 18 ... 23 and stops on 0
        const int laps = Play(d, replyAfter);
        // The board keeps circling while it waits, so the late reply shows at least ten laps; the
        // early one still gets the full three.
        EXPECT_GE(laps, replyAfter > 1 ? 10 : 3);
        EXPECT_EQ(Lit(), std::vector<int>{0});
        driver.AdvanceSeconds(2.0);
        juego->TerminarJugada();
    }
}

TEST_F(MachineFixture, MultiplierAndHelpLampsStopOnTheirDraws) {
    cp->creditoVirtual = 1000;
    struct Case {
        int a, b, ayuda, d;
    };
    // Each of the four help draws appears with random offset 0 and with offset 1, so the lamp it
    // stops on must not depend on the random choice.
    const Case cases[] = {{0, 2, 0, 0}, {1, 1, 0, 1}, {2, 0, 1, 0}, {1, 2, 1, 1},
                          {0, 0, 2, 0}, {2, 1, 2, 1}, {1, 0, 3, 0}, {2, 2, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.a << " B " << c.b << " help " << c.ayuda << " d " << c.d);
        // Takes effect for the choices made from here on, as the random source reads it on each
        // call.
        randomOffset = c.d;
        Stake({1, 0, 0, 0, 0, 0, 0, 0});
        Draws d;
        d.stop = 1;
        d.a = c.a;
        d.b = c.b;
        d.ayuda = c.ayuda;
        Play(d);
        // The lamp rows may still be running when the board has stopped, so they get time to come
        // to rest.
        driver.AdvanceSeconds(1.5);
        // Encendida gives the index of the lit lamp, which has to equal the draw itself.
        EXPECT_EQ(LucesRebote::Encendida(juego->ledsGrupoA), c.a);
        EXPECT_EQ(LucesRebote::Encendida(juego->ledsGrupoB), c.b);
        EXPECT_EQ(LucesRebote::Encendida(juego->figAyudaDoblar), c.ayuda);
        EXPECT_EQ(mayorMenor->contenedorAyuda, c.ayuda + 2) << "the help factor of the drawn lamp";
        juego->TerminarJugada();
    }
}

TEST_F(MachineFixture, HelpRunTakesUpWhereTheAttractLampsLeftIt) {
    // Sets the state the attract show would leave behind: its help lamps were in use and their
    // position was 3.
    animacion->valiPanelAyuda = true;
    animacion->latestCount = 3;
    mayorMenor->IniciarRecorridoAyuda();
    // The run takes over the position once and clears the flag. No frame is stepped before these
    // checks, so the first lamp must be lit by the call itself.
    EXPECT_FALSE(animacion->valiPanelAyuda);
    EXPECT_EQ(LucesRebote::Encendida(juego->figAyudaDoblar), 2) << "position 3 lights lamp 2 first";
}

TEST_F(MachineFixture, LostPlayEndsAndReleasesTheControls) {
    cp->creditoVirtual = 10;
    Stake({0, 0, 0, 0, 2, 0, 0, 0});  // pear only
    Draws d;
    d.stop = 22;  // cherry: nothing staked on it
    Play(d);
    EXPECT_EQ(cp->premioGanado, 0);
    // With no prize to collect, the play is over as soon as the board stops.
    EXPECT_TRUE(Management_game::isFinished);
    // 10 credits less the stake of 2. The zero prize adds nothing.
    EXPECT_EQ(datos->creditoMaquina, 8);
    EXPECT_EQ(juego->cont_cap_pantall, 1);
    driver.AdvanceSeconds(1.6);
    // State 2 goes with a control that can be used and 0 with one that is off. Passing and
    // doubling up need a prize, so after a loss they stay off while the others come back.
    EXPECT_EQ(monedero->estadoBoton, 2);
    EXPECT_EQ(club->estadoBoton, 2);
    EXPECT_EQ(pasar->estadoBoton, 0);
    EXPECT_EQ(mayorMenor->estadoBoton, 0);
    EXPECT_EQ(juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), 2);
    EXPECT_EQ(rueda->estadoBoton, 2);
}

TEST_F(MachineFixture, LostPlayWithoutCreditSwitchesThePlayControlOffAndPlaysTheIdleSound) {
    cp->creditoVirtual = 2;
    Stake({2, 0, 0, 0, 0, 0, 0, 0});
    Draws d;
    d.stop = 2;  // small watermelon, not staked
    Play(d);
    // The checks below hold only for an empty machine, so the test stops here if any credit is
    // left.
    ASSERT_EQ(cp->creditoVirtual, 0);
    driver.AdvanceSeconds(2.1);
    // Unlike a loss with credit remaining, where this state returns to 2, the press stays
    // disconnected.
    EXPECT_EQ(juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), 0);
    EXPECT_FALSE(juego->habilitar);
    EXPECT_EQ(juego->count, 7);
    EXPECT_TRUE(animacion->IsInvoking("Bucle_infinito")) << "the attract lamps start again";
    // The idle sound is checked separately and later than the lamps, so the test allows it three
    // more seconds.
    driver.AdvanceSeconds(3.0);
    EXPECT_TRUE(juego->sonidoInicial1->isPlaying());
}

TEST_F(MachineFixture, WinShowsThePrizeAndOffersPassAndDoubleUp) {
    cp->creditoVirtual = 10;
    Stake({0, 0, 0, 0, 3, 0, 0, 0});
    Draws d;
    d.stop = 19;  // big pear
    d.a = 2;      // x40
    Play(d);
    // Three credits on the pear at 40 each make 120.
    EXPECT_EQ(cp->premioGanado, 120);
    // Holds the prize alone in spite of its name: 120, not the 127 that includes the remaining
    // credit.
    EXPECT_EQ(cp->credito_despues, 120);
    EXPECT_EQ(juego->figGanadora, Pera);
    EXPECT_EQ(juego->ultimoGanado, 120);
    EXPECT_EQ(juego->ultimoCredito, 7);
    // Already the final sum, 10 - 3 + 120 = 127, although the prize has yet to be collected.
    // creditoVirtual reaches the same figure only with the collection below.
    EXPECT_EQ(datos->creditoMaquina, 127);
    EXPECT_FALSE(Management_game::isFinished) << "a won play ends when the prize is collected or passed";
    driver.AdvanceSeconds(1.6);
    EXPECT_EQ(pasar->estadoBoton, 2);
    EXPECT_EQ(mayorMenor->estadoBoton, 2);
    EXPECT_EQ(juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), 2);

    // The next press collects the prize.
    driver.Step();
    // While a prize is pending, the press collects it and ends the play; it does not start another
    // one.
    juego->ComenzarJuego();
    EXPECT_EQ(cp->creditoVirtual, 127);
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_TRUE(Management_game::isFinished);
    EXPECT_EQ(pasar->estadoBoton, 0);
}

TEST_F(MachineFixture, KaruvelDoubleShowsTheUndoubledPrizeForTwoSeconds) {
    cp->creditoVirtual = 10;
    Stake({4, 0, 0, 0, 0, 0, 0, 0});
    Draws d;
    d.stop = 22;  // cherry: 4 x 5
    d.doble = 1;
    Play(d);
    // Both amounts are fixed when the draws come in: 4 x 5 = 20, then the doubled 40. The display
    // moves from the first to the second later.
    EXPECT_EQ(juego->montosPremios, (std::vector<std::int32_t>{20, 40}));
    EXPECT_EQ(cp->premioGanado, 20);
    EXPECT_EQ(juego->cont_cap_pantall, 0) << "saved only once the double shows";
    // Just short of two seconds the plain prize must still show; the next 0.3 seconds carry the
    // clock past the change.
    driver.AdvanceSeconds(1.8);
    EXPECT_EQ(cp->premioGanado, 20);
    driver.AdvanceSeconds(0.3);
    EXPECT_EQ(cp->premioGanado, 40);
    EXPECT_EQ(cp->credito_despues, 40);
    EXPECT_EQ(juego->ultimoGanado, 40);
    EXPECT_EQ(juego->cont_cap_pantall, 1);
    // The animation has to be stopped as well as finished, and must leave the Karuvel picture
    // visible.
    EXPECT_FALSE(juego->IsInvoking("KaruvelPlusAnima"));
    EXPECT_TRUE(karuvelArt->activeSelf());
}

TEST_F(MachineFixture, MysteryBounceRunsBackwardsAndExplodesOnTheSecondLap) {
    struct Case {
        int stop, target;
        std::array<int, 8> stakes;
        int prize;
    };
    // Karuvel 50 then onto Karuvel 100; small apple then onto a small lemon; from 5 up to 10.
    const Case cases[] = {{14, 16, {0, 0, 0, 0, 0, 0, 0, 1}, 150},
                          {11, 5, {0, 0, 1, 2, 0, 0, 0, 0}, 6},
                          {5, 10, {0, 0, 1, 1, 0, 0, 0, 0}, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        cp->creditoVirtual = 100;
        Stake(c.stakes);
        Draws d;
        d.stop = c.stop;
        d.rebote = 1;
        d.cr = {c.target, 0, 0};
        Play(d);
        // The stop of the board only arms the bounce. The flag falls when the light explodes on
        // the target, which the loop below waits for.
        EXPECT_TRUE(juego->valiToExplote);
        // The light passes the target on its first lap without exploding.
        std::vector<int> path;
        driver.RunUntil(
            [&] {
                // A position is noted only when it changes, so a step that lasts several frames
                // counts once.
                if (path.empty() || path.back() != juego->count) path.push_back(juego->count);
                return !juego->valiToExplote;
            },
            10.0, "bounce explodes");
        EXPECT_EQ(juego->count, c.target);
        // The light runs downwards and wraps from 0 to 23, and the wrap begins the second lap.
        // From 11 to 5 it meets 5 on the way down, goes on through 0 and 23, and explodes at the
        // second meeting. From 14 to 16 the target first comes up after the wrap, so it is met
        // once.
        EXPECT_EQ(std::count(path.begin(), path.end(), c.target), c.stop > c.target ? 2 : 1);
        EXPECT_EQ(cp->premioGanado, c.prize);
        EXPECT_EQ(cp->credito_despues, c.prize);
        EXPECT_EQ(juego->jugadaPrincipal.credito_despues, c.prize);
        EXPECT_FALSE(Management_game::isFinished);
        driver.AdvanceSeconds(2.0);
        juego->ComenzarJuego();  // collect
        EXPECT_EQ(cp->premioGanado, 0);
        // The mark of a finished bounce is still set after the collection, so it is cleared here
        // to let the next case start without it.
        juego->valiToExplote2 = false;
    }
}

TEST_F(MachineFixture, LostMysteryBounceEndsThePlay) {
    cp->creditoVirtual = 10;
    Stake({0, 0, 0, 0, 1, 0, 0, 0});
    Draws d;
    d.stop = 8;  // small grape: not staked
    d.rebote = 1;
    d.cr = {9, 0, 0};  // a coconut: nothing
    Play(d);
    driver.RunUntil([&] { return !juego->valiToExplote; }, 10.0, "bounce explodes");
    // One entry per stage, the stop panel and the bounce target, even when neither pays.
    EXPECT_EQ(juego->montosPremios, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(cp->premioGanado, 0);
    // Unlike a plain loss, the play can end only after the bounce, since the target might still
    // have paid.
    EXPECT_TRUE(Management_game::isFinished);
    EXPECT_EQ(juego->cont_cap_pantall, 1);
    driver.AdvanceSeconds(1.6);
    EXPECT_EQ(juego->boton_Jugar->EntryAt(0)->callback.GetPersistentListenerState(0), 2);
}

TEST_F(MachineFixture, CoconutAndBonusStopsHandOver) {
    cp->creditoVirtual = 100;
    // The start values are written to both the data record and the pots, so the two agree before
    // the displays are set to 500 and 900.
    datos->bonusInicial = pots->valorInicialBonus = 500;
    datos->bonoCocoInicial = pots->valorInicialBonoCoco = 900;
    datos->valorIncrBonus = datos->valorIncrBonoCoco = pots->incr_bonus = pots->incr_bono_coco = 10;
    datos->vecesIncrBonus = datos->vecesIncrBonoCoco = pots->n_incremento_bonus = pots->n_incremento_bono_coco = 10;
    pots->contenedorBonus(500);
    pots->contenedorBonoCoco(900);

    // A coconut that is not the last: the coconut bonus explodes.
    Stake({1, 0, 0, 0, 0, 0, 0, 0});
    Draws d;
    d.stop = 9;  // yellow
    // Panel 22 pays the single cherry credit 5. Panel 0 adds nothing to these stakes.
    d.cr = {22, 0, 0};
    Play(d);
    EXPECT_TRUE(juego->cocoAmarilloBool);
    EXPECT_TRUE(juego->validacionCocos);
    // The ordinary explosion must be scheduled while the coroutine of the coconut pot has never
    // been started.
    EXPECT_TRUE(cocos->IsInvoking("explota_normal"));
    EXPECT_FALSE(pots->coroutineVerde.valid());
    EXPECT_EQ(juego->jugadaPrincipal.credito_despues, 5) << "the explosions only";
    EXPECT_EQ(cp->premioGanado, 0) << "the coconut bonus pays it out";
    // The play is saved only at the end of the bonus, which makes the counter a reliable sign that
    // the 5 has been paid out.
    driver.RunUntil([&] { return juego->cont_cap_pantall == 1; }, 30.0, "the coconut bonus ends");
    EXPECT_TRUE(cocoAmarillo->activeSelf()) << "lit once the coconuts' blink is over";
    EXPECT_EQ(cp->premioGanado, 5);

    // The last unlit coconut: the coconut pot pays, not the ordinary explosion.
    juego->TerminarJugada();
    cp->premioGanado = 0;
    // Yellow is still lit from the play above, so with these three only blue is missing and the
    // next stop completes the set.
    juego->cocoVerdeBool = juego->cocoRojoBool = juego->cocoNaranjaBool = true;
    Stake({1, 0, 0, 0, 0, 0, 0, 0});
    d.stop = 3;  // blue
    Play(d);
    // The pot of 900 and the 5 for panel 22, which d still carries from the first play. The total
    // is settled at the stop; it reaches premioGanado only when the payout ends.
    EXPECT_EQ(juego->jugadaPrincipal.credito_despues, 905);
    EXPECT_TRUE(pots->coroutineVerde.IsRunning());
    EXPECT_EQ(pots->subContenedor, 900);
    EXPECT_TRUE(pots->completoVerde);
    EXPECT_FALSE(cocos->IsInvoking("explota_normal"));
    driver.RunUntil([&] { return juego->cont_cap_pantall == 2; }, 60.0, "the coconut pot and its bonus end");
    EXPECT_EQ(cp->premioGanado, 905);

    // The bonus panel: the blue pot pays.
    juego->TerminarJugada();
    cp->premioGanado = 0;
    Stake({1, 0, 0, 0, 0, 0, 0, 0});
    d.stop = 15;
    Play(d);
    // The same sum with the other pot: 500 + 5. The test ends with this payout still running.
    EXPECT_EQ(juego->jugadaPrincipal.credito_despues, 505);
    EXPECT_TRUE(juego->validacionBonoAzul);
    EXPECT_EQ(pots->subContenedorAzul, 500);
    EXPECT_TRUE(pots->coroutineBonus.IsRunning());
}

TEST_F(MachineFixture, PlayWithNothingStakedRepeatsTheLastStakesOnlyWhenCovered) {
    cp->creditoVirtual = 85;
    driver.Step();
    // Play is enabled by hand, so the missing last play is what makes the press do nothing.
    juego->habilitar = true;
    juego->ComenzarJuego();  // no last play
    EXPECT_TRUE(Management_game::isFinished);
    EXPECT_EQ(cp->creditoVirtual, 85);

    Stake({0, 0, 0, 0, 15, 30, 0, 0});
    Draws d;
    d.stop = 22;  // lost
    Play(d);
    driver.AdvanceSeconds(1.6);
    // 85 - 15 - 30 = 40, five credits short of repeating the stakes of 45.
    ASSERT_EQ(cp->creditoVirtual, 40);

    driver.Step();
    juego->ComenzarJuego();  // 40 credits, last play 45: nothing happens
    EXPECT_TRUE(Management_game::isFinished);
    EXPECT_EQ(cp->creditoVirtual, 40);

    // Exactly the amount needed: equal credit is enough, and the repeat takes all of it.
    cp->creditoVirtual = 45;
    driver.Step();
    juego->ComenzarJuego();
    EXPECT_FALSE(Management_game::isFinished);
    EXPECT_EQ(cp->creditoVirtual, 0);
    // The repeat keeps the split between the fruits, not just the total of 45.
    EXPECT_EQ(mult->uvaSave_BP, 30);
    EXPECT_EQ(mult->perSave_BP, 15);
}

TEST_F(MachineFixture, WinLimitRefusesTheCollectionAndKeepsThePrize) {
    auto* config = engine::Find("dontDestroy")->GetComponent<Config>();
    WinFiveOnTheCherry();

    // The limit is compared with the credit after collection, not with the prize alone, which at 5
    // would pass.
    config->limite_pago = 13;  // 9 + 5 = 14: refused
    driver.Step();
    juego->ComenzarJuego();
    EXPECT_EQ(cp->premioGanado, 5);
    EXPECT_EQ(cp->creditoVirtual, 9);
    // A refused collection leaves the play open, so the prize can be collected by a later press.
    EXPECT_FALSE(Management_game::isFinished);
    EXPECT_EQ(pasar->estadoBoton, 2) << "controls unchanged";

    config->limite_pago = 14;  // equal: accepted
    driver.Step();
    juego->ComenzarJuego();
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_EQ(cp->creditoVirtual, 14);
}

TEST_F(MachineFixture, TransferBlockCollectsWithoutTheWinLimit) {
    auto* config = engine::Find("dontDestroy")->GetComponent<Config>();
    WinFiveOnTheCherry();
    // Far below the 14 that results, so the collection succeeds only because the block skips the
    // limit.
    config->limite_pago = 1;
    juego->transferencia_block = true;
    driver.Step();
    juego->ComenzarJuego();
    EXPECT_EQ(cp->creditoVirtual, 14);
    EXPECT_EQ(cp->premioGanado, 0);
    // The block is used up by the press; the next collection is held to the limit again.
    EXPECT_FALSE(juego->transferencia_block);
}

// A take-out has the prize collected before it takes its credits, even while play itself is off.
TEST_F(MachineFixture, TransferBlockCollectsWithThePlayEnableClear) {
    WinFiveOnTheCherry();
    driver.Step();
    // Cleared after the frame and right before the press, because the counters enable play during
    // a frame.
    juego->habilitar = false;
    juego->transferencia_block = true;
    juego->ComenzarJuego();
    EXPECT_EQ(cp->creditoVirtual, 14);
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_TRUE(Management_game::isFinished);
    EXPECT_FALSE(juego->transferencia_block);

    // Without the block, play off still means the press does nothing.
    WinFiveOnTheCherry();
    driver.Step();
    juego->habilitar = false;
    const int credito = cp->creditoVirtual;
    juego->ComenzarJuego();
    // Prize and credit both stay as they were: with play off, the press neither collects nor
    // starts anything.
    EXPECT_EQ(cp->premioGanado, 5);
    EXPECT_EQ(cp->creditoVirtual, credito);
}

TEST_F(MachineFixture, SavedPlaysLeaveNumberedScreenshotsInTheUsersFolder) {
    cp->creditoVirtual = 10;
    bool promocion = false;
    // The action is emptied once it has run, so a later play can't trigger the same promotion
    // again.
    jackpot->winAction = [&] { promocion = true; };
    Stake({0, 0, 0, 0, 0, 0, 0, 1});
    Draws d;
    d.stop = 22;  // lost
    Play(d);
    EXPECT_TRUE(promocion);
    EXPECT_FALSE(jackpot->winAction) << "the promotion runs once";
    EXPECT_EQ(base->contador_jugada, "1");
    // The counter is also stored under a key that ends in the user's id, so each user has a count
    // of their own.
    EXPECT_EQ(engine::PlayerPrefs::GetString("ultimasJugadas77"), "1");

    driver.AdvanceSeconds(1.6);
    Stake({0, 0, 0, 0, 0, 0, 0, 1});
    // Changed before the second play so that its picture gets its own id: counter 2, user 77 and
    // play 10 give 277_10.png.
    datos->idJugada = 10;
    Play(d);
    driver.AdvanceSeconds(1.5);
    // The picture is taken after the stop and written by a worker, so the folder is read only
    // after both have had time to finish.
    engine::WaitForWorkers();
    driver.Step();

    const auto carpeta = std::filesystem::path(driver.dataFolder()) / "Jugadas" / "77";
    for (const char* nombre : {"177_9.png", "277_10.png"}) {
        const auto bytes = engine::io::ReadFile(carpeta / nombre);
        ASSERT_TRUE(bytes) << nombre;
        // Guards the two byte reads below against an empty or cut file.
        ASSERT_GE(bytes->size(), 3u);
        EXPECT_EQ((*bytes)[0], 0xFF) << "JPEG bytes under the .png name";
        EXPECT_EQ((*bytes)[1], 0xD8);
    }
    // Exactly one file per play, with nothing else left in the folder.
    EXPECT_EQ(engine::io::ListByCreation(carpeta).size(), 2u);
}

TEST_F(MachineFixture, TheScreenshotIsTheDrawnFrame) {
    engine::media::Image frame;
    frame.width = 40;
    frame.height = 30;
    // Four bytes per pixel, so 40 x 30 pixels need 4800 bytes.
    frame.pixels.assign(40 * 30 * 4, 200);
    // The lambda holds its own copy of the frame, so each capture returns the same picture. Its
    // size differs from the fixture's 108 x 192 screen, which lets the size checks below tell
    // where the saved image came from.
    const auto previous = engine::media::ScreenCapture::SetSource([frame] { return std::optional(frame); });
    cp->creditoVirtual = 10;
    Stake({0, 0, 0, 0, 0, 0, 0, 1});
    Draws d;
    d.stop = 22;
    Play(d);
    driver.AdvanceSeconds(1.5);
    engine::WaitForWorkers();
    driver.Step();
    // The earlier source is put back before the first ASSERT, which could leave the test and keep
    // this one installed.
    engine::media::ScreenCapture::SetSource(previous);
    const auto bytes =
        engine::io::ReadFile(std::filesystem::path(driver.dataFolder()) / "Jugadas" / "77" / "177_9.png");
    ASSERT_TRUE(bytes);
    const auto decoded = engine::media::DecodeJpeg(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 40);
    EXPECT_EQ(decoded->height, 30);
}

TEST_F(MachineFixture, AUserIdNeverLeavesTheScreenshotFolder) {
    const auto carpeta = std::filesystem::path(driver.dataFolder()) / "Jugadas";
    struct Case {
        std::string ciUsu, folder, name;
    };
    // A slash is written as %2F, so the id remains a single folder name. The dots are replaced
    // only where the whole name would be "..": as a folder that id becomes %2E%2E, while in the
    // file name the leading counter already makes it an ordinary name.
    const Case cases[] = {{"../../x", "..%2F..%2Fx", "3..%2F..%2Fx_9.png"},
                          {"..", "%2E%2E", "3.._9.png"},
                          {"a/b", "a%2Fb", "3a%2Fb_9.png"},
                          {"a_b", "a_b", "3a_b_9.png"}};  // kept apart from "a/b"
    for (const auto& c : cases) {
        const auto ruta = juego->PathScreenShot("3", c.ciUsu);
        EXPECT_EQ(ruta, carpeta / c.folder / c.name) << c.ciUsu;
        // Made by the worker that writes the picture, not on the way there.
        EXPECT_FALSE(std::filesystem::exists(carpeta / c.folder));
    }
}

TEST_F(MachineFixture, InvalidDrawsChangeNothing) {
    cp->creditoVirtual = 10;
    Stake({0, 0, 0, 0, 0, 0, 0, 2});
    // The steps of Play are written out here because that helper waits for the board to stop,
    // which a refused reply never brings about.
    driver.Step();
    juego->ComenzarJuego();
    // A value that no calculation here would give, so any write to the field would show.
    datos->creditoMaquina = 1234;
    Draws d;
    // One past the last panel, 23.
    d.stop = 24;
    // The draws have to be checked before anything is stored. The lines below confirm that the
    // exception leaves credit, stakes and drawn position as they were.
    EXPECT_THROW(juego->EjecutarSorteos(d.ToJson()), std::runtime_error);
    EXPECT_EQ(datos->creditoMaquina, 1234);
    EXPECT_EQ(mult->karuSave_BP, 2) << "the stakes stay for the retry";
    EXPECT_EQ(juego->posicionSorteadaJp, 0);
    EXPECT_FALSE(Servidor_Slim::stateConnection);
    EXPECT_EQ(cp->credito_antes, 0);
    // The board keeps running until a valid reply arrives.
    driver.AdvanceSeconds(3.0);
    EXPECT_FALSE(juego->corrutinaRecorrer.IsDone());
}

TEST_F(MachineFixture, AMultiplierDrawWithoutAFactorPaysNothingAndSettlesThePlay) {
    cp->creditoVirtual = 10;
    Stake({0, 0, 0, 0, 3, 0, 0, 0});
    Draws d;
    d.stop = 19;  // big pear
    // Both lie outside the lamp indexes 0 to 2. Unlike a stop panel out of range, they don't make
    // the reply invalid: the play runs to its end with no factor to pay by.
    d.a = 3;
    d.b = -1;
    Play(d);
    EXPECT_EQ(juego->jugadaPrincipal.credito_despues, 0);
    // The stake is still spent: 10 - 3 = 7.
    EXPECT_EQ(datos->creditoMaquina, 7);
    EXPECT_EQ(cp->premioGanado, 0);
    EXPECT_TRUE(Management_game::isFinished) << "the loss path ran";
    // -1 means that no lamp of the group is lit.
    EXPECT_EQ(LucesRebote::Encendida(juego->ledsGrupoA), -1);
    EXPECT_EQ(LucesRebote::Encendida(juego->ledsGrupoB), -1);
}

TEST_F(MachineFixture, EveryWinDigitBlinkEndsWithThePlayAlsoAfterASecondStart) {
    WinFiveOnTheCherry();
    // Copies the routine handles, because the static list is filled anew by the second start and
    // the first set could no longer be reached through it.
    const auto primeras = Management_game::numeros_digitales;
    ASSERT_TRUE(std::any_of(primeras.begin(), primeras.end(), [](auto& r) { return r.IsRunning(); }));
    juego->arrayNumeroDigital2();  // the double-up starts the win digits again
    const auto segundas = Management_game::numeros_digitales;
    driver.Step();
    juego->ComenzarJuego();  // collects: the play ends
    ASSERT_TRUE(Management_game::isFinished);
    // Checking both sets shows that the end of the play also stops routines that the list no
    // longer holds.
    for (const auto* rutinas : {&primeras, &segundas})
        for (const auto& r : *rutinas) EXPECT_FALSE(r.IsRunning());
}

TEST_F(MachineFixture, ABounceMarksOnlyItsOwnPlay) {
    cp->creditoVirtual = 100;
    Stake({0, 0, 0, 0, 0, 0, 0, 1});
    Draws d;
    d.stop = 14;  // Karuvel 50, onto Karuvel 100
    d.rebote = 1;
    d.cr = {16, 0, 0};
    Play(d);
    driver.RunUntil([&] { return !juego->valiToExplote; }, 10.0, "bounce explodes");
    // Stays set after the explosion, so that the next press knows the stop panel belongs to a
    // bounce.
    EXPECT_TRUE(juego->valiToExplote2);
    driver.AdvanceSeconds(2.0);
    juego->ComenzarJuego();  // collect

    // A plain lost play that stops on the same panel.
    Stake({1, 0, 0, 0, 0, 0, 0, 0});
    // The target 16 is still in cr, but without the bounce flag it is not used.
    d.rebote = 0;
    Play(d);
    // The new play has cleared the mark left by the bounce before it.
    EXPECT_FALSE(juego->valiToExplote2);
    driver.AdvanceSeconds(2.0);
    ASSERT_EQ(Lit(), std::vector<int>{14});

    // The next press leaves the stop panel of that play alone: only a bounce's stop panel goes dark.
    Stake({1, 0, 0, 0, 0, 0, 0, 0});
    driver.Step();
    juego->ComenzarJuego();
    // Read directly after the press, before a frame lets the new run move the light.
    EXPECT_EQ(Lit(), std::vector<int>{14});
}

}  // namespace
}  // namespace karuvel::test
