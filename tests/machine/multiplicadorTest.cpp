// The bet panel in the composed machine scene: which presses are taken, the per-symbol limit, the
// hold-to-repeat schedule, the repeat of the last play and the switching of the eight buttons.

#include "MaquinaDePrueba.h"
#include "machine/FrutasBtn.h"
#include "machine/multiplicador.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace karuvel::test {
namespace {

// Presses reach the panel as single clicks, as a batch by symbol name, or as a held pointer that
// repeats over time. An accepted press moves one credit from the counter of the current mode to
// the symbol's count, so most tests check both sides of that exchange. Ending a play clears the
// shown stakes but keeps playSave, which is what a repeat of the last play reads and what a new
// bet starts over.
constexpr const char* kRutaCereza = "Canvas/apuestas/btn_cereza";

TEST(multiplicador, PressDrawsOnlyFromTheCreditOfTheMode) {
    struct Caso {
        const char* nombre;
        TipoMoneda modo;
        int maquina, promocional;
        bool aceptada;
    };
    // In both refused rows the other counter holds credit, so a panel that fell back on it would
    // fail. A refused press also leaves isActive false.
    const Caso casos[] = {
        {"machine credit", TipoMoneda::Virtual, 5, 0, true},
        {"no machine credit, promotional left", TipoMoneda::Virtual, 0, 5, false},
        {"promotional credit", TipoMoneda::Promocional, 0, 3, true},
        {"no promotional credit, machine left", TipoMoneda::Promocional, 9, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MaquinaDePrueba m;
        m.credito->MonedaActual = c.modo;
        m.credito->creditoVirtual = c.maquina;
        m.credito->creditoPromocional = c.promocional;
        m.Apostar("btn_uva");
        m.ui.Step();
        EXPECT_EQ(m.panel->uvaCount, c.aceptada ? 1 : 0);
        EXPECT_EQ(m.panel->isActive, c.aceptada);
        const bool deMaquina = c.modo == TipoMoneda::Virtual;
        // Only the counter of the mode may drop, and by exactly one; the other must keep its
        // starting value.
        EXPECT_EQ(m.credito->creditoVirtual, c.maquina - (c.aceptada && deMaquina ? 1 : 0));
        EXPECT_EQ(m.credito->creditoPromocional, c.promocional - (c.aceptada && !deMaquina ? 1 : 0));
        if (c.aceptada) {
            EXPECT_EQ(m.Texto("Canvas/apuestas/apuesta_uva"), "1");
            const char* contador = deMaquina ? "Canvas/maquina/tablero/centro/contadores/credito/digitos"
                                             : "Canvas/maquina/tablero/centro/contadores/bono/digitos";
            EXPECT_EQ(m.Texto(contador), std::to_string(deMaquina ? c.maquina - 1 : c.promocional - 1));
        }
    }
}

TEST(multiplicador, EachPressKeepsTheStakesInStep) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 50;
    m.Apostar("btn_karuvel", 3);
    m.Apostar("btn_pera", 2);
    m.Apostar("btn_cereza");
    m.ui.Step();

    const auto botones = m.panel->Botones();
    // playSave is indexed like Botones(): cereza is 0, pera 4 and karuvel 7. The total is 1 + 2 +
    // 3 = 6, which is also what leaves 44 of the 50 credits.
    EXPECT_EQ(m.panel->playSave, (std::array<std::int32_t, 8>{1, 0, 0, 0, 2, 0, 0, 3}));
    EXPECT_EQ(m.panel->sumaArray, 6);
    EXPECT_EQ(m.panel->apuestaJugada, 6);
    EXPECT_EQ(m.panel->totalapuesta, 6);
    EXPECT_EQ(m.panel->karuvelCount, 3);
    EXPECT_EQ(m.panel->karuSave, 3);
    EXPECT_EQ(m.panel->karuSave_BP, 3);
    EXPECT_EQ(botones[7]->digitalNumber, 3);
    EXPECT_EQ(m.panel->perSave_BP, 2);
    EXPECT_EQ(botones[4]->digitalNumber, 2);
    EXPECT_EQ(m.credito->creditoVirtual, 44);
    EXPECT_TRUE(m.ui.AudioLog("scripts_y_otros/sonidos/sonido_karuvel").Contains("one shot apuesta_karuvel"));
}

TEST(multiplicador, ASymbolAtTheLimitIgnoresPressesWhileOthersTakeThem) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 100;
    // The batch is cut at the limit of 30 and the 5 presses beyond it cost nothing, so 100 - 30 =
    // 70 credits remain.
    m.panel->Invok_Apuesta("Cereza", 35);
    EXPECT_EQ(m.panel->cerezaCount, 30);
    EXPECT_EQ(m.credito->creditoVirtual, 70);
    m.Apostar("btn_cereza");
    m.Apostar("btn_pina");
    EXPECT_EQ(m.panel->cerezaCount, 30);
    EXPECT_EQ(m.panel->pinaCount, 1);
    EXPECT_EQ(m.credito->creditoVirtual, 69);
    // An unknown name must not take credit, since there is no count it could be added to.
    m.panel->Invok_Apuesta("Coco", 3);  // not a symbol
    EXPECT_EQ(m.credito->creditoVirtual, 69);
}

TEST(multiplicador, HoldingRepeatsFasterAndStopsAtTheLimit) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 100;
    // One-millisecond frames are needed because the checks sit as close as 1 ms to a press; a
    // longer frame would blur 0.399 and 0.401.
    m.ui.SetFrameStep(0.001);
    ASSERT_TRUE(m.ui.Press(kRutaCereza));
    // Presses at 0, 0.4, 0.8 and 1.2 s, then after gaps of 0.385, 0.370, ... s.
    struct Punto {
        double segundos;
        int apuesta;
    };
    // From the fifth press on, each gap is 15 ms shorter than the one before: 1.2 + 0.385 = 1.585
    // s, then + 0.370 = 1.955 s. The 26 shrinking gaps add up to 5.135 s, which puts press 30 at
    // 6.335 s, between the checks at 6.330 and 6.340. The last point shows that holding on past
    // the limit adds nothing.
    const Punto puntos[] = {{0.0, 1},   {0.399, 1}, {0.401, 2}, {0.799, 2}, {0.801, 3},  {1.199, 3},  {1.201, 4},
                            {1.584, 4}, {1.586, 5}, {1.954, 5}, {1.956, 6}, {6.330, 29}, {6.340, 30}, {9.0, 30}};
    double ahora = 0;
    for (const Punto& p : puntos) {
        // The points are times since the press, while AdvanceSeconds takes a duration, so only the
        // difference is advanced.
        m.ui.AdvanceSeconds(p.segundos - ahora);
        ahora = p.segundos;
        EXPECT_EQ(m.panel->cerezaCount, p.apuesta) << "at " << p.segundos << " s";
    }
    EXPECT_EQ(m.credito->creditoVirtual, 70);
    m.ui.Release(kRutaCereza);
}

TEST(multiplicador, HoldingBeforeTheFirstBalanceStakesNothing) {
    MaquinaDePrueba m;
    // The flag is cleared after the machine is built and before the press. With it set, two
    // seconds of holding would stake 6, as in the schedule above; here neither the first press nor
    // a repeat may count.
    Servidor_Slim::isFullInitiate = false;
    m.credito->creditoVirtual = 10;
    m.ui.Press(kRutaCereza);
    m.ui.AdvanceSeconds(2.0);
    m.ui.Release(kRutaCereza);
    EXPECT_EQ(m.panel->cerezaCount, 0);
    EXPECT_EQ(m.credito->creditoVirtual, 10);
}

TEST(multiplicador, ReleasingOrSwitchingTheButtonsOffEndsAHeldRepeat) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 100;
    m.ui.Press("Canvas/apuestas/btn_pina");
    // Half a second covers the presses at 0 and 0.4 s, hence the count of 2.
    m.ui.AdvanceSeconds(0.5);
    m.ui.Release("Canvas/apuestas/btn_pina");
    m.ui.AdvanceSeconds(2.0);
    EXPECT_EQ(m.panel->pinaCount, 2);

    m.ui.Press(kRutaCereza);
    m.ui.AdvanceSeconds(0.5);
    ASSERT_EQ(m.panel->cerezaCount, 2);
    // The buttons go off while the pointer is still down. The release that follows cannot end the
    // repeat, so switching off has to do it, or the stake would go on growing during a play.
    m.panel->EventoBtnApuesta(0);
    m.ui.Release(kRutaCereza);  // reaches a switched-off listener
    m.ui.AdvanceSeconds(3.0);
    EXPECT_EQ(m.panel->cerezaCount, 2);
    // Two presses on each of the two symbols: 100 - 4 = 96.
    EXPECT_EQ(m.credito->creditoVirtual, 96);

    // State 2 has to bring back both listeners of every button, not just the first.
    m.panel->EventoBtnApuesta(2);
    for (const char* boton :
         {"btn_cereza", "btn_pina", "btn_limon", "btn_manzana", "btn_pera", "btn_uva", "btn_sandia", "btn_karuvel"}) {
        const std::string ruta = std::string("Canvas/apuestas/") + boton;
        EXPECT_EQ(m.ui.TriggerListenerState(ruta, 0), 2) << boton;
        EXPECT_EQ(m.ui.TriggerListenerState(ruta, 1), 2) << boton;
    }
}

// Stakes a play and ends it as the play controller does: the shown stakes are cleared.
void JugadaTerminada(MaquinaDePrueba& m, std::initializer_list<std::pair<const char*, int>> apuestas) {
    for (const auto& [boton, veces] : apuestas) m.Apostar(boton, veces);
    m.ui.Step();
    // This zeroes totalapuesta and the counts but leaves playSave, so the last play can still be
    // placed again.
    m.juego->reiniciarVariablesPerder();
    m.ui.Step();
}

TEST(multiplicador, PlacingTheLastStakesAgainPressesThemAnew) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 20;
    JugadaTerminada(m, {{"btn_cereza", 2}, {"btn_karuvel", 3}});
    ASSERT_EQ(m.panel->playSave, (std::array<std::int32_t, 8>{2, 0, 0, 0, 0, 0, 0, 3}));
    ASSERT_EQ(m.panel->totalapuesta, 0);

    // The repeat is paid for like new presses: 20 - 5 for the play, then 5 more, leaves 10.
    // playSave must end equal to the old play and not doubled to 4 and 6, although it is both the
    // source and the record of these presses.
    m.panel->cargarJugada();
    EXPECT_EQ(m.panel->cerezaCount, 2);
    EXPECT_EQ(m.panel->karuvelCount, 3);
    EXPECT_EQ(m.panel->playSave, (std::array<std::int32_t, 8>{2, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(m.credito->creditoVirtual, 10);
}

TEST(multiplicador, AFreshBetAfterAPlayStartsFromZero) {
    MaquinaDePrueba m;
    m.credito->creditoVirtual = 20;
    JugadaTerminada(m, {{"btn_cereza", 2}, {"btn_pera", 1}});
    // The first press after a finished play drops the remembered stakes before it counts. Without
    // that, pera would read 2 and the sum would be 4.
    m.Apostar("btn_pera");
    EXPECT_EQ(m.panel->playSave, (std::array<std::int32_t, 8>{0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(m.panel->sumaArray, 1);
}

TEST(multiplicador, DigitDisplayOffShowsZero) {
    MaquinaDePrueba m;
    m.panel->SetNumberDigital(17, Figuras::Sandia, Estado::Encendido);
    auto* texto = m.ui.GetComponent<engine::ui::Text>("Canvas/apuestas/apuesta_sandia");
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text, "17");
    EXPECT_TRUE(texto->enabled());
    // Off ignores the 17 it is given: the stake text is set to "0" and disabled.
    m.panel->SetNumberDigital(17, Figuras::Sandia, Estado::Apagado);
    EXPECT_EQ(texto->text, "0");
    EXPECT_FALSE(texto->enabled());
}

}  // namespace
}  // namespace karuvel::test
