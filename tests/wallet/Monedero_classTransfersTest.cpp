// The transfer popup's checks and their messages, the take-out panel, the occasional player, the
// reopening after a failed transfer and the bonus-credit toggle (no server: nothing here is sent).

#include "../machine/MaquinaDePrueba.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karuvel::test {
namespace {

// Drives the wallet's transfer popup with command strings and keypad keys, then reads the outcome
// from the texts and active flags of the scene objects. Balances and machine credit are held as
// money while the popup takes credits, so the coin value links the two: 3000 at a coin of 1000 is
// 3 credits. GoogleTest builds a new fixture, and with it a new machine, for each test, so no
// money or popup carries over between tests. Within a test the order matters, because the popup,
// its digits and the message stay as the last step left them.
constexpr const char* kPopupTransferir = "Canvas/panel_monedero/pop_up_transferir";
constexpr const char* kTitulo = "Canvas/panel_monedero/pop_up_transferir/caja/Texto_ingresar_monto";
constexpr const char* kCreditos = "Canvas/panel_monedero/pop_up_transferir/caja/input_monto_transferir_cre";
constexpr const char* kMensaje = "Canvas/panel_msg_monedero/mensaje";
constexpr const char* kTexto = "Canvas/panel_msg_monedero/mensaje/texto_msg";
constexpr const char* kIzquierdo = "Canvas/panel_msg_monedero/mensaje/btn_left_msg";
constexpr const char* kDerecho = "Canvas/panel_msg_monedero/mensaje/btn_right_msg";
constexpr const char* kMontoRetirar = "Canvas/panel_monedero/panelMontoRetirar";

class Transferencias : public ::testing::Test {
protected:
    // The component belongs to the scene inside m, so the pointer is only borrowed. A failed fatal
    // assertion here keeps the test body from running with a null pointer.
    void SetUp() override {
        monedero = m.ui.GetComponent<Monedero_class>("scripts_y_otros");
        ASSERT_TRUE(monedero);
    }
    // creditoJuego is money, not a count of credits: 3500 with a moneda of 1000 is worth 3 whole
    // credits. The default limit is far above the amounts used, so it matters only where a test
    // passes its own. The text of input_credito_juego is not touched here.
    void Dinero(double moneda, double saldo, double creditoJuego, double limite = 10000000) {
        m.datos->monedaMaquina = moneda;
        m.credito->SaldoBilletera = saldo;
        m.credito->CreditoJuego = creditoJuego;
        m.config->limite_pago = limite;
    }
    // The keypad takes one key per call, so an amount of 60 is the two strings "6" and "0".
    void Teclas(const std::vector<std::string>& teclas) {
        for (const auto& t : teclas) monedero->Panel_Numerico(t);
    }
    // Reads the object's own flag, so an object under a hidden parent can still count as shown.
    // The path must exist, since the result of Find is used unchecked.
    bool Mostrado(const char* ruta) const { return m.ui.Find(ruta)->activeSelf(); }

    MaquinaDePrueba m;
    Monedero_class* monedero{nullptr};
};

TEST_F(Transferencias, EachCheckOfTheAmountShowsItsMessage) {
    struct Caso {
        const char* nombre;
        const char* abrir;
        double moneda, saldo, creditoJuego, limite;
        std::vector<std::string> teclas;
        std::string mensaje;
        bool confirmacion;  // "No" and "Si" instead of "Aceptar" alone
    };
    // Doubles as the marker for the plain confirmation, which is the one message whose right
    // button reads "Si".
    const std::string kConfirmar = "¿Está seguro que desea realizar esta operación?";
    // The limit pair is counted in credits: 500 at a coin of 10 is 50 in the machine, and 60 typed
    // makes 110, refused with a limit of 100 and accepted with exactly 110. For the partial load,
    // 2 credits would cost 2000 against a balance of 1500, which covers 1 whole credit, the number
    // offered.
    const Caso casos[] = {
        {"load without a credit's worth", "billetera_juego", 1000, 500, 0, 1e7, {"2"}, "Saldo Insuficiente", false},
        {"load above the balance offers it all",
         "billetera_juego",
         1000,
         1500,
         0,
         1e7,
         {"2"},
         "¿Está seguro que desea cargar <color=black>1</color> créditos en la máquina?",
         true},
        {"load of nothing", "billetera_juego", 1000, 1500, 0, 1e7, {"0"}, "Monto no permitido.", false},
        {"load above the win limit",
         "billetera_juego",
         10,
         1000,
         500,
         100,
         {"6", "0"},
         "El monto que desea transferir supera el máximo permitido en el juego.",
         false},
        {"load at the win limit", "billetera_juego", 10, 1000, 500, 110, {"6", "0"}, kConfirmar, true},
        {"take-out above the machine credit",
         "juego_billetera",
         1000,
         0,
         3000,
         1e7,
         {"4"},
         "No posee el monto suficiente para realizar esta operación",
         false},
        {"take-out of nothing", "juego_billetera", 1000, 0, 3000, 1e7, {"0"}, "Monto no permitido.", false},
        {"take-out", "juego_billetera", 1000, 0, 3000, 1e7, {"3"}, kConfirmar, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dinero(c.moneda, c.saldo, c.creditoJuego, c.limite);
        // Dinero leaves this text alone, so it is brought in line with the case; the cast drops
        // any fraction of a credit.
        if (monedero->input_credito_juego)
            monedero->input_credito_juego->text = std::to_string(static_cast<int>(c.creditoJuego / c.moneda));
        // The case before ends with the popup still open and its digits typed, so it is cancelled
        // first; otherwise the new keys would add to the old amount.
        monedero->Panel_Transferencia("cancelar_transferencia");
        // The command and its direction travel as one string, split by a comma.
        monedero->Panel_Transferencia(std::string("abrir_pop_up_transferir,") + c.abrir);
        ASSERT_TRUE(Mostrado(kPopupTransferir));
        Teclas(c.teclas);
        monedero->Panel_Transferencia("aceptar_transferencia");
        ASSERT_TRUE(Mostrado(kMensaje));
        EXPECT_EQ(m.Texto(kTexto), c.mensaje);
        EXPECT_EQ(m.ui.IsActiveSelf(kIzquierdo), c.confirmacion);
        // The offer to load the whole balance has two buttons as well, but keeps "Aceptar" on the
        // right.
        EXPECT_EQ(m.Texto(kDerecho), c.confirmacion ? (c.mensaje == kConfirmar ? "Si" : "Aceptar") : "Aceptar");
        // The left button (or "Aceptar" alone) closes the message and leaves the popup open.
        m.ui.GetComponent<engine::ui::Button>(c.confirmacion ? kIzquierdo : kDerecho)->Press();
        EXPECT_FALSE(Mostrado("Canvas/panel_msg_monedero"));
        EXPECT_TRUE(Mostrado(kPopupTransferir));
    }
}

TEST_F(Transferencias, OpeningNeedsMoneyOnItsSideAndIsNotForTheOccasionalPlayer) {
    // With nothing on either side, each direction is refused with its own text.
    Dinero(1000, 0, 0);
    monedero->Panel_Transferencia("abrir_pop_up_transferir,billetera_juego");
    EXPECT_EQ(m.Texto(kTexto), "No posee saldo para realizar esta transacción.");
    monedero->Panel_Transferencia("abrir_pop_up_transferir,juego_billetera");
    EXPECT_EQ(m.Texto(kTexto), "No posee crédito para transferir.");
    EXPECT_FALSE(Mostrado(kPopupTransferir));

    Dinero(1000, 5000, 3000);
    monedero->input_credito_juego->text = "3";
    monedero->Panel_Transferencia("abrir_pop_up_transferir,juego_billetera");
    EXPECT_EQ(m.Texto(kTitulo), "Retirar Crédito");
    // An opened popup starts at "0", while a cancelled one is left with an empty text, as checked
    // below.
    EXPECT_EQ(m.Texto(kCreditos), "0");
    monedero->Panel_Transferencia("cancelar_transferencia");
    EXPECT_FALSE(Mostrado(kPopupTransferir));
    EXPECT_EQ(m.Texto(kCreditos), "");

    m.datos->User.ciUsu = kCodigoDispositivo;  // the occasional player
    // Puts away the message of the earlier refusals, so that the loop can tell whether these calls
    // raise one.
    monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
    // Both sides still hold money, 5000 and 3000, so the refusal can come only from who the player
    // is.
    for (const char* palabra : {"abrir_pop_up_transferir,billetera_juego", "abrir_pop_up_transferir,juego_billetera"}) {
        monedero->Panel_Transferencia(palabra);
        EXPECT_FALSE(Mostrado(kPopupTransferir)) << palabra;
        EXPECT_FALSE(Mostrado("Canvas/panel_msg_monedero")) << palabra;
    }
}

TEST_F(Transferencias, ReopeningAfterAFailedTransferKeepsTheCreditsTyped) {
    Dinero(1000, 50000, 0);
    monedero->Panel_Transferencia("abrir_pop_up_transferir,billetera_juego");
    Teclas({"5"});
    // A failed transfer's "Atras" closes the popup without emptying it.
    monedero->Panel_Transferencia("salir_panel_error");
    // Unlike after "cancelar_transferencia", the digits outlive the closing, and 5 credits at a
    // coin of 1000 are again worth 5000.
    monedero->Panel_Transferencia("abrir_pop_up_transferir,billetera_juego");
    EXPECT_EQ(m.Texto(kCreditos), "5");
    EXPECT_EQ(monedero->input_monto_transferir_gs.Valor(), 5000);
}

TEST_F(Transferencias, TakeOutPanelAsksAboutTheWholeMachineCredit) {
    Dinero(1000, 0, 0);
    monedero->Panel_Transferencia("abrirMontoRetirar");
    EXPECT_EQ(m.Texto(kTexto), "No posee crédito para transferir.");
    EXPECT_FALSE(Mostrado(kMontoRetirar));

    // 3500 at a coin of 1000 gives 3 in the question; the remaining 500 is not mentioned.
    Dinero(1000, 0, 3500);
    m.ui.GetComponent<engine::ui::Button>("Canvas/panel_monedero/panel_opciones/btnCobrarCredito")->Press();
    EXPECT_TRUE(m.ui.IsActiveSelf(kMontoRetirar));
    monedero->Panel_Transferencia("montoTotalCreditoRetirar");
    EXPECT_EQ(m.Texto(kTexto), "¿Está seguro que desea transferir <color=black>3</color> a su billetera?");
    EXPECT_EQ(m.Texto(kIzquierdo), "Cancelar");
    EXPECT_EQ(m.Texto(kDerecho), "Aceptar");
    // Asking the question already closes the take-out panel, before the player has answered.
    EXPECT_FALSE(m.ui.IsActiveSelf(kMontoRetirar));
}

TEST_F(Transferencias, BonusToggleSwitchesTheCreditTheBetsDrawFrom) {
    const char* kBoton = "Canvas/panel_monedero/panel_opciones/btnCreditoBono";
    m.credito->creditoVirtual = 10;
    m.credito->creditoPromocional = 4;
    monedero->ChangeStateBonus();
    EXPECT_EQ(m.credito->MonedaActual, TipoMoneda::Promocional);
    EXPECT_EQ(m.Texto(kBoton), "No usar");
    EXPECT_EQ(m.ui.GetComponent<engine::ui::Image>(kBoton)->sprite.name, "bono_promocional");
    // The machine credit reads 10, the virtual amount, and not the 4 promotional credits now in
    // use.
    EXPECT_EQ(m.datos->creditoMaquina, 10);

    m.panel->totalapuesta = 3;  // stakes on the panel: one credit type per play
    monedero->ChangeStateBonus();
    EXPECT_EQ(m.Texto(kTexto), "Solo está permitido apostar con un tipo de credito por cada jugada");
    EXPECT_EQ(m.credito->MonedaActual, TipoMoneda::Promocional);

    // With the stakes back at zero, the call refused a moment ago goes through and returns to the
    // virtual credit.
    m.panel->totalapuesta = 0;
    monedero->ChangeStateBonus();
    EXPECT_EQ(m.credito->MonedaActual, TipoMoneda::Virtual);
    EXPECT_EQ(m.Texto(kBoton), "Usar");
    EXPECT_EQ(m.ui.GetComponent<engine::ui::Image>(kBoton)->sprite.name, "bono_maquina");
}

}  // namespace
}  // namespace karuvel::test
