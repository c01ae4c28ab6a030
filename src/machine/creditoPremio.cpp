/*
 * Shows the credit and prize counters, works out the machine credit when credit is added, and
 * decides in each frame whether play is enabled. The counters are public, so code that changes one
 * directly must also call the matching display method; AgregarCredito does both for the two
 * credits. Collecting a prize is handed to the game-server client, and the prize counter is not
 * changed here.
 */
#include "machine/creditoPremio.h"

#include "core/Dont_Destroy_datos.h"
#include "machine/Management_game.h"
#include "machine/animacionInicial.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"

#include <string>

namespace karuvel {

creditoPremio::creditoPremio() { Bind("Premiar", &creditoPremio::Premiar); }

void creditoPremio::Awake() { creditoPromocional = 0; }

void creditoPremio::Start() {
    // The prize control starts switched off and stays so until a call with state 2, such as the
    // one in animacionWinDos.
    Evento_boton_premiar(engine::ui::kListenerOff);
    Premio();
}

void creditoPremio::Update() { VerificarEstadoJuego(); }

void creditoPremio::DigitosNumero(std::int32_t numero, engine::ui::Text* txtNumero, Estado estado) {
    if (!txtNumero) return;
    if (estado == Estado::Apagado) {
        txtNumero->SetEnabled(false);
        txtNumero->text = '0';  // a char: g++ 12's -Wrestrict misfires on "0"
        return;
    }
    txtNumero->SetEnabled(true);
    txtNumero->text = std::to_string(numero);
}

void creditoPremio::Premio() { DigitosNumero(premioGanado, txtPremio.Get(), Estado::Encendido); }

void creditoPremio::SetDigitalCreditVirtual(std::int32_t credito) {
    DigitosNumero(credito, txtCredito.Get(), Estado::Encendido);
}

void creditoPremio::SetDigitalCreditPromo(std::int32_t credito) {
    DigitosNumero(credito, txtBono.Get(), Estado::Encendido);
}

void creditoPremio::AgregarCredito(std::int32_t monto_ingresado, TipoMoneda tipo) {
    // This is the currency of the stake, which can differ from `tipo`, the currency being added
    // now.
    const bool apuestaPromocional = MonedaActual == TipoMoneda::Promocional;
    if (tipo == TipoMoneda::Promocional) {
        creditoPromocional += monto_ingresado;
        SetDigitalCreditPromo(creditoPromocional);
    } else if (tipo == TipoMoneda::Virtual) {
        creditoVirtual += monto_ingresado;
        SetDigitalCreditVirtual(creditoVirtual);
    }
    // Taken after the addition, so it already includes a virtual amount; a promotional amount
    // leaves it equal to the unchanged virtual credit.
    credito_antes = creditoVirtual;
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (datos) CreditoJuego = datos->monedaMaquina * creditoVirtual;

    // The machine credit the next request reports: credits, prize and the stake of the play being built,
    // the stake left out when it was drawn from the promotional credit.
    const std::int32_t apuesta = refMultiplicador ? refMultiplicador->apuestaJugada : 0;
    // With 40 credits, a prize of 10 and a stake of 5, this gives 55, or 50 when the stake is
    // promotional. The promotional credit itself is not part of the sum.
    if (datos) datos->creditoMaquina = creditoVirtual + premioGanado + (apuestaPromocional ? 0 : apuesta);
    else engine::LogWarning("creditoPremio: no session store for the machine credit");

    // Added credit switches the play and bet controls on only when the play is over; during a play
    // they are left alone.
    if (Management_game::isFinished) {
        if (refManagement_game) refManagement_game->EventoBtnJugar(2);
        if (refMultiplicador) refMultiplicador->EventoBtnApuesta(2);
    }
}

void creditoPremio::Evento_boton_premiar(int state) {
    auto* trigger = img_premiar ? img_premiar->GetComponent<engine::ui::EventTrigger>() : nullptr;
    if (!trigger) return;
    trigger->SetListenerState(0, 0, state);
}

void creditoPremio::Premiar() {
    engine::LogInfo("Premio ganado {}", premioGanado);
    if (premioGanado <= 0) return;
    if (servidorSlim) servidorSlim->Premiar_transaccion();
    else engine::LogWarning("creditoPremio: no game-server client to collect the prize");
}

void creditoPremio::VerificarEstadoJuego() {
    Management_game* juego = refManagement_game.Get();
    multiplicador* panel = refMultiplicador.Get();
    if (!juego || !panel) return;

    // Promotional credit counts only while it is the chosen currency: 5 promotional credits with
    // Virtual selected and no virtual credit count as none.
    const bool hayCredito = creditoVirtual > 0 || (creditoPromocional >= 1 && MonedaActual == TipoMoneda::Promocional);
    if (hayCredito && panel->totalapuesta == 0) {
        // While the bet panel is active, `habilitar` keeps its value. Otherwise the attract show
        // is told to stop in each frame that credit is present without a bet.
        if (panel->isActive) return;
        juego->habilitar = true;
        if (refAnimacion) refAnimacion->pararAnimacion();
    } else if (panel->totalapuesta >= 1) {
        // A placed bet keeps play enabled even when it used up the last credit.
        juego->habilitar = true;
    } else if (premioGanado == 0 && !juego->transferencia_block) {
        // With no credit and no bet, play is disabled only once the prize is zero and no transfer
        // is blocking. A prize of 20 still waiting leaves `habilitar` as it was.
        juego->habilitar = false;
    }
}

}  // namespace karuvel
