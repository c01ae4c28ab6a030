// The credit counters in the composed machine scene: adding credit, the play enable of every frame,
// the digit displays and the prize control.

#include "MaquinaDePrueba.h"

#include <gtest/gtest.h>

namespace karuvel::test {
namespace {

// The tests write the credit, stake and prize fields directly, then run a call on the credit
// component or two frames, and read the outcome from the fields, the counter texts, the listener
// states and the log. The fields have to be set first, because that call or frame works from them.
// A new machine is built for each table row, so no credit or stake carries over. The digit display
// test needs no machine and uses a scene with a single text.
constexpr const char* kRutaJugar = "Canvas/controles/btn_jugar";
constexpr const char* kRutaCredito = "Canvas/maquina/tablero/centro/contadores/credito/digitos";

// creditoMaquina comes out as the new machine credit plus any stake drawn from it. With 10 added
// that is 20 + 10 + 5 = 35 in machine mode but 20 + 10 = 30 in promotional mode; with nothing
// added it is 20 + 0 + 5 = 25.
TEST(creditoPremio, AddingCreditSettlesTheMachineCreditWithTheStakeOfTheMode) {
    struct Caso {
        const char* nombre;
        TipoMoneda modo;
        int agregado;
        int creditoMaquina;
    };
    // 20 machine credits, 5 staked, nothing won: the stake counts only when it came from the machine.
    const Caso casos[] = {
        {"machine mode", TipoMoneda::Virtual, 10, 35},
        {"promotional mode", TipoMoneda::Promocional, 10, 30},
        {"nothing added", TipoMoneda::Virtual, 0, 25},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MaquinaDePrueba m;
        m.credito->MonedaActual = c.modo;
        m.credito->creditoVirtual = 25;
        m.credito->creditoPromocional = 25;
        m.panel->Invok_Apuesta("Uva", 5);
        // In promotional mode the 5 came out of creditoPromocional and creditoVirtual is still 25,
        // so it is lowered by hand to give every row the same 20.
        if (c.modo == TipoMoneda::Promocional) m.credito->creditoVirtual = 20;
        // Play and bets are switched off here so that the state 2 checked at the end can only come
        // from AgregarCredito, even in the row that adds 0.
        m.juego->EventoBtnJugar(0);
        m.panel->EventoBtnApuesta(0);

        // The argument picks the counter that grows; MonedaActual only decides whether the stake
        // is counted in creditoMaquina.
        m.credito->AgregarCredito(c.agregado, TipoMoneda::Virtual);
        EXPECT_EQ(m.credito->creditoVirtual, 20 + c.agregado);
        EXPECT_EQ(m.credito->credito_antes, 20 + c.agregado);
        EXPECT_DOUBLE_EQ(m.credito->CreditoJuego, 1000.0 * (20 + c.agregado));
        EXPECT_EQ(m.datos->creditoMaquina, c.creditoMaquina);
        EXPECT_EQ(m.Texto(kRutaCredito), std::to_string(20 + c.agregado));
        // No play runs: play and bets are switched on.
        EXPECT_EQ(m.ui.TriggerListenerState(kRutaJugar, 0), 2);
        EXPECT_EQ(m.ui.TriggerListenerState("Canvas/apuestas/btn_uva", 0), 2);
    }
}

TEST(creditoPremio, PromotionalCreditIsAddedApartAndLeavesTheControlsDuringAPlay) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 8;
    // isFinished is static, so it belongs to no single machine. False means a play is running,
    // which is what keeps AgregarCredito from switching the play button back on below.
    Management_game::isFinished = false;
    m.juego->EventoBtnJugar(0);
    m.credito->AgregarCredito(4, TipoMoneda::Promocional);
    // None matches neither counter, so these 9 are dropped: the totals stay at 4 and 8.
    m.credito->AgregarCredito(9, TipoMoneda::None);
    EXPECT_EQ(m.credito->creditoPromocional, 4);
    EXPECT_EQ(m.credito->creditoVirtual, 8);
    EXPECT_EQ(m.Texto("Canvas/maquina/tablero/centro/contadores/bono/digitos"), "4");
    EXPECT_EQ(m.datos->creditoMaquina, 8);
    EXPECT_EQ(m.ui.TriggerListenerState(kRutaJugar, 0), 0);
}

TEST(creditoPremio, PlayEnableFollowsCreditStakesAndPendingPrize) {
    struct Caso {
        const char* nombre;
        int maquina, promocional;
        TipoMoneda modo;
        int premio;
        bool antes, despues;
    };
    // The first two rows start off and the third starts on, so a frame that did nothing would fail
    // them. The two prize rows differ only in the starting value: with no credit and a prize
    // pending, the frame leaves the enable as it was.
    const Caso casos[] = {
        {"machine credit", 3, 0, TipoMoneda::Virtual, 0, false, true},
        {"promotional credit in promotional mode", 0, 3, TipoMoneda::Promocional, 0, false, true},
        {"promotional credit in machine mode", 0, 3, TipoMoneda::Virtual, 0, true, false},
        {"no credit, a prize pending", 0, 0, TipoMoneda::Virtual, 40, true, true},
        {"no credit, a prize pending, was off", 0, 0, TipoMoneda::Virtual, 40, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MaquinaDePrueba m;
        m.credito->creditoVirtual = c.maquina;
        m.credito->creditoPromocional = c.promocional;
        m.credito->MonedaActual = c.modo;
        m.credito->premioGanado = c.premio;
        m.juego->habilitar = c.antes;
        m.ui.Step(2);
        EXPECT_EQ(m.juego->habilitar, c.despues);
    }
}

TEST(creditoPremio, StakesEnableThePlayAndAnAcceptedPressKeepsItsValue) {
    {
        MaquinaDePrueba m;
        m.credito->creditoVirtual = 1;
        // This leaves no credit and a stake of 1, so only the stake can switch the play on.
        m.Apostar("btn_pera");  // the last credit
        m.juego->habilitar = false;
        m.ui.Step(2);
        EXPECT_TRUE(m.juego->habilitar);
    }
    // Credit left, nothing staked, but a press was taken since the panel was last cleared.
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 5;
    // With isActive set and no stake, credit alone no longer switches the play on: 5 credits leave
    // it off, while 3 credits with no press taken enable it in the table above.
    m.panel->isActive = true;
    m.juego->habilitar = false;
    m.ui.Step(2);
    EXPECT_FALSE(m.juego->habilitar);
}

TEST(creditoPremio, ADigitDisplayOffShowsZeroWhateverTheNumber) {
    engine::test::Harness h;
    h.RegisterScene(1, "texto",
                    [](engine::Scene&) { engine::GameObject::Create("t")->AddComponent<engine::ui::Text>(); });
    h.LoadScene(1);
    auto* texto = h.GetComponent<engine::ui::Text>("t");
    creditoPremio::DigitosNumero(1234, texto, Estado::Encendido);
    EXPECT_EQ(texto->text, "1234");
    EXPECT_TRUE(texto->enabled());
    // The same 1234 is passed again to show that the off state writes "0" itself and also disables
    // the text component, so no old number is left behind.
    creditoPremio::DigitosNumero(1234, texto, Estado::Apagado);
    EXPECT_EQ(texto->text, "0");
    EXPECT_FALSE(texto->enabled());
}

TEST(creditoPremio, ThePrizeControlStartsOffAndWithoutAPrizeOnlyLogs) {
    MaquinaDePrueba m;
    EXPECT_EQ(m.ui.TriggerListenerState("Canvas/controles/img_premiar", 0), 0);
    EXPECT_EQ(m.Texto("Canvas/maquina/tablero/centro/contadores/premio/digitos"), "0");
    // With premioGanado at 0 the call gets no further than its log line, so the wallet button is
    // still there.
    m.credito->Premiar();
    EXPECT_TRUE(m.ui.LogContains("Premio ganado 0"));
    EXPECT_TRUE(m.ui.IsActiveSelf("Canvas/Monedero"));
    m.credito->premioGanado = 15;
    m.credito->Premiar();
    EXPECT_TRUE(m.ui.LogContains("Premio ganado 15"));
    // A pending prize opens the wallet on taking the credit out: the wallet button goes.
    EXPECT_FALSE(m.ui.IsActiveSelf("Canvas/Monedero"));
}

}  // namespace
}  // namespace karuvel::test
