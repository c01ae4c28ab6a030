// Transfers between the wallet on the server and the machine's credits: the transfer popup and its
// event words, the take-out panel that moves all machine credit to the wallet, the free credit load
// and the toggle that makes the bets draw from the promotional credit.
//
// The popup's direction lives in its title: each opening sets it, and the checks, the sending and the
// retry read it back.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <cmath>

namespace karuvel {
namespace {

// Moves money between the wallet and the machine, with amounts typed in credits and sent as
// credits times the coin value. The popup handler calls itself with further event words: accepting
// checks the amount and asks, and the answer comes back as "mensaje_aceptar", which reads title
// and field again before sending. A load goes straight to the sending method, whereas a take-out
// first waits for open plays to be settled and is checked again on the remaining credit. The bonus
// toggle shares only the credit object with all this.
constexpr const char* kCargar = "Cargar Crédito";
// The two titles are written to the label and later compared with it, so the label must keep these
// exact strings. Any other text matches neither direction, and accepting then does nothing.
constexpr const char* kRetirar = "Retirar Crédito";
constexpr const char* kTransfiriendo = "Transfiriendo...";
constexpr const char* kSinCredito = "No posee crédito para transferir.";
constexpr const char* kNoPermitido = "Monto no permitido.";
constexpr const char* kInsuficiente = "No posee el monto suficiente para realizar esta operación";

// The number in both questions is a count of credits, not money, although the sentence speaks of
// the wallet.
std::string PreguntaCreditos(double creditos) {
    return "¿Está seguro que desea transferir <color=black>" + engine::json::NumberForServer(creditos) +
           "</color> a su billetera?";
}

std::string PreguntaCarga(double creditos) {
    return "¿Está seguro que desea cargar <color=black>" + engine::json::NumberForServer(creditos) +
           "</color> créditos en la máquina?";
}

}  // namespace

void Monedero_class::Panel_Transferencia(const std::string& tipo_evento) {
    const double monedaKaruvel = MonedaMaquina();
    // Money, not credits: 25 typed at a coin value of 100 is 2500. Wallet balance and machine
    // credit are compared with it directly, so they are in the same unit. It is recomputed on
    // every call, including the calls this method makes to itself.
    const double monto = input_monto_transferir_cre.Valor() * monedaKaruvel;
    const std::string titulo = Texto_ingresar_monto ? Texto_ingresar_monto->text : std::string();
    const double saldo = creditoPremio ? creditoPremio->SaldoBilletera : 0;
    const double creditoJuego = creditoPremio ? creditoPremio->CreditoJuego : 0;
    engine::Ref<Monedero_class> self(this);

    // Reopening after a failed transfer keeps the credits typed: a "0" is pressed only on an empty field.
    auto abrirTeclado = [this] { Panel_Numerico(input_monto_transferir_cre.Vacio() ? "0" : "-3"); };
    // The parameter hides the outer title, which is a copy taken on entry. Setting the label here
    // changes what the next call reads, not the rest of this one.
    auto ponerTitulo = [this](const char* titulo, const char* creditos, const char* dinero) {
        if (Texto_ingresar_monto) Texto_ingresar_monto->text = titulo;
        if (Texto_input_tran_cre) Texto_input_tran_cre->text = creditos;
        if (Texto_input_tran_gs) Texto_input_tran_gs->text = dinero;
    };

    if (tipo_evento == "abrir_pop_up_transferir,billetera_juego") {
        if (EsJugadorOcasional()) return;
        if (saldo != 0) {
            ponerTitulo(kCargar, "Crédito a cargar", "Saldo a Debitar");
            abrirTeclado();
            if (pop_up_transferir) pop_up_transferir->SetActive(true);
        } else {
            Aviso("No posee saldo para realizar esta transacción.");
        }
    } else if (tipo_evento == "abrir_pop_up_transferir,juego_billetera") {
        if (EsJugadorOcasional()) return;
        // Decided on the text shown in the credit field, so an empty field counts as no credit
        // just like "0".
        const std::string creditos = input_credito_juego ? input_credito_juego->text : std::string();
        if (!creditos.empty() && creditos != "0") {
            ponerTitulo(kRetirar, "Crédito a retirar", "Saldo a Acreditar");
            abrirTeclado();
            if (pop_up_transferir) pop_up_transferir->SetActive(true);
            if (panel_opciones) panel_opciones->SetActive(true);
            if (panelMontoRetirar) panelMontoRetirar->SetActive(false);
        } else {
            Aviso(kSinCredito);
        }
    } else if (tipo_evento == "aceptar_transferencia") {
        if (input_monto_transferir_cre.Vacio()) return;
        // Captures by reference because it runs only within this call. The action inside runs
        // later, when the player answers, so it holds a checked reference and goes through the
        // event word, which takes the amount from the field again.
        auto confirmar = [&] {
            Confirmar("¿Está seguro que desea realizar esta operación?", "No", "Si", [self] {
                if (self) self->Panel_Transferencia("mensaje_aceptar");
            });
        };
        if (titulo == kRetirar) {
            // Excess is tested before zero, so with a positive amount on an empty machine the
            // player hears of insufficient credit.
            if (monto > creditoJuego) Aviso(kInsuficiente);
            else if (monto <= 0) Aviso(kNoPermitido);
            else confirmar();
        } else if (titulo == kCargar) {
            // Without a configuration the limit is 0, which refuses every positive load at a
            // positive coin value.
            const double limite = ref_config ? ref_config->limite_pago : 0;
            if (monto > saldo) {
                // Asking for more than the balance turns into an offer of what the balance covers.
                // With a coin value of 100 and a balance of 750, typing 10 credits offers 7; a
                // balance of 60 can't pay for one credit and brings the notice.
                if (saldo < monedaKaruvel) Aviso("Saldo Insuficiente");
                else Panel_Transferencia("montoTotalCreditoCargar");
            } else if (monto <= 0) {
                Aviso(kNoPermitido);
            } else if (monedaKaruvel > 0 && (monto + creditoJuego) / monedaKaruvel > limite) {
                Aviso("El monto que desea transferir supera el máximo permitido en el juego.");
            } else {
                confirmar();
            }
        }
    } else if (tipo_evento == "mensaje_aceptar") {
        if (titulo == kRetirar) Retirar(monto);
        else if (titulo == kCargar) Transferir(false, monto);
    } else if (tipo_evento == "reintentar") {
        OcultarMensaje();
        // The amount isn't remembered from the failed attempt but read from the field again, so
        // the field must still hold it.
        Panel_Transferencia("mensaje_aceptar");
    } else if (tipo_evento == "transferenciaTotal") {
        if (titulo == kRetirar) {
            // Passing no amount means all the credit there is once the open plays are settled, not
            // the figure read at the top of this call.
            Retirar(std::nullopt);
        } else if (titulo == kCargar) {
            // Not rounded down: a balance of 750 at a coin value of 100 is 7.5 credits and goes
            // out as 750.
            const double creditoTotal = monedaKaruvel > 0 ? saldo / monedaKaruvel : 0;
            engine::LogDebug("Monedero_class: whole balance as credits {}", creditoTotal);
            Transferir(false, creditoTotal * monedaKaruvel);
        }
    } else if (tipo_evento == "abrirMontoRetirar") {
        const double creditoTotal = monedaKaruvel > 0 ? creditoJuego / monedaKaruvel : 0;
        if (creditoTotal == 0) Aviso(kSinCredito);
        else if (panelMontoRetirar) panelMontoRetirar->SetActive(true);
    } else if (tipo_evento == "cerrarMontoRetirar") {
        if (panelMontoRetirar) panelMontoRetirar->SetActive(false);
    } else if (tipo_evento == "montoTotalCreditoRetirar") {
        // The rounded count is for the question and for requiring at least one whole credit; the
        // take-out passes no amount and so covers all the credit.
        const double creditoTotal = monedaKaruvel > 0 ? std::floor(creditoJuego / monedaKaruvel) : 0;
        if (creditoTotal > 0) {
            Confirmar(PreguntaCreditos(creditoTotal), "Cancelar", "Aceptar", [self] {
                if (self) self->Retirar(std::nullopt);
            });
            if (panelMontoRetirar) panelMontoRetirar->SetActive(false);
        } else {
            Aviso(kSinCredito);
        }
    } else if (tipo_evento == "montoTotalCreditoCargar") {
        const double c = monedaKaruvel > 0 ? std::floor(saldo / monedaKaruvel) : 0;
        if (c > 0) {
            // A missing configuration makes the limit equal to the count, so nothing is cut.
            // Otherwise 1200 affordable credits under a limit of 1000 become 1000.
            const double limite = ref_config ? ref_config->limite_pago : c;
            const double creditoTotal = c > limite ? limite : c;
            // Count and coin value are copied into the action, so the amount sent is the one the
            // question named, even if the balance changes meanwhile.
            Confirmar(PreguntaCarga(creditoTotal), "Cancelar", "Aceptar", [self, creditoTotal, monedaKaruvel] {
                if (self) self->Transferir(false, creditoTotal * monedaKaruvel);
            });
            if (panelMontoRetirar) panelMontoRetirar->SetActive(false);
        } else {
            Aviso(kSinCredito);
        }
    } else if (tipo_evento == "cancelar_transferencia") {
        if (pop_up_transferir) pop_up_transferir->SetActive(false);
        // Only cancelling empties the field. The two exits after a transfer keep the typed
        // credits, which the next opening then finds.
        input_monto_transferir_cre.Vaciar();
    } else if (tipo_evento == "salir_panel_error") {
        OcultarMensaje();
        if (pop_up_transferir) pop_up_transferir->SetActive(false);
    } else if (tipo_evento == "salir_transfiriendo") {
        OcultarMensaje();
        if (pop_up_transferir) pop_up_transferir->SetActive(false);
        if (panel_monedero) panel_monedero->SetActive(false);
    } else {
        LogUnknownEvent(*this, "Panel_Transferencia", tipo_evento);
    }
}

// The loading view shows in the same frame as the send, so a second tap meets the popup, not the
// button that sent the first transfer.
void Monedero_class::Transferir(bool haciaBilletera, double monto) {
    // Tested before the loading view is shown, so a missing client doesn't leave the player in
    // front of it.
    if (!servidor) {
        engine::LogWarning("Monedero_class: no game-server client for the transfer");
        return;
    }
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const std::string ci = datos ? datos->User.ciUsu : std::string();
    const std::string billetera = std::to_string(datos ? datos->idCuenta : 0);
    MostrarCargando(kTransfiriendo);
    if (haciaBilletera) servidor->StartPost_Transferencia_juego_bille(monto, ci, billetera, "");
    else servidor->StartPost_Transferencia_bille_juego(monto, ci, billetera, "");
}

// A play or double-up still waiting for its answer may change the machine credit: it is settled
// first, and the amount is checked again on the credit it left (`monto` none: all of it). A load into
// the machine needs no such wait: it only adds credit, and the server settles the play on its own stakes.
void Monedero_class::Retirar(std::optional<double> monto) {
    if (!servidor) {
        Transferir(true, monto.value_or(0));  // logs the missing client
        return;
    }
    engine::Ref<Monedero_class> self(this);
    MostrarCargando(kTransfiriendo);
    // The rest runs once the settling is done, possibly after the wallet is gone, hence the check
    // of the reference. The loading view is already up during the wait.
    servidor->LiquidarAntesDeRetirar([self, monto] {
        if (!self || !self->creditoPremio) return;
        // Read here and not before the wait, since the settled play may have changed it. If 5000
        // was asked for and a play leaves 4000, the player gets the insufficient-amount notice and
        // nothing is sent.
        const double credito = self->creditoPremio->CreditoJuego;
        if (!monto) {
            if (credito > 0) self->Transferir(true, credito);
            else self->Aviso(kSinCredito);
        } else if (*monto > credito) {
            self->Aviso(kInsuficiente);
        } else {
            self->Transferir(true, *monto);
        }
    });
}

void Monedero_class::CargarCreditoGratis() {
    MostrarCargando("Cargando...");
    // This only sends the request; no credit is added on this side by this method.
    if (servidor) servidor->StartCargaCreditos();
}

void Monedero_class::ChangeStateBonus() {
    if (!creditoPremio) return;
    // A stake already placed belongs to one kind of credit, so the kind can't change until the
    // total bet is back to zero.
    if (multiplicador && multiplicador->totalapuesta > 0) {
        Aviso("Solo está permitido apostar con un tipo de credito por cada jugada");
        return;
    }
    engine::ui::Image* imagen = btnCreditoBono ? btnCreditoBono->GetComponent<engine::ui::Image>() : nullptr;
    // Any kind other than virtual switches back to virtual. The caption names what the next press
    // does, so "Usar" is shown while the promotional credit is not in use.
    if (creditoPremio->MonedaActual != TipoMoneda::Virtual) {
        if (btnCreditoBono) btnCreditoBono->SetCaption("Usar");
        if (imagen) imagen->sprite = btnPredeterminado[0];
        creditoPremio->MonedaActual = TipoMoneda::Virtual;
        // Adds zero, so the switch itself moves no credit; the active kind is set before the call
        // in both branches.
        creditoPremio->AgregarCredito(0, TipoMoneda::Virtual);
    } else {
        if (imagen) imagen->sprite = btnPredeterminado[1];
        if (btnCreditoBono) btnCreditoBono->SetCaption("No usar");
        creditoPremio->MonedaActual = TipoMoneda::Promocional;
        creditoPremio->AgregarCredito(0, TipoMoneda::Promocional);
    }
}

// Nothing starts this slide; it moves a panel toward its end position a tenth of the speed per frame.
engine::Routine Monedero_class::ChangeStateAnimation(engine::Ref<engine::GameObject> panel, float posicionFinal) {
    while (panel) {
        // The position is fetched again on each pass, after the loop has checked that the panel
        // survived the wait for the frame.
        auto& posicion = panel->transform().localPosition;
        const float paso = 0.1f * speedSliderBonus;
        // Within one step of the end the panel is placed exactly on it; otherwise it could
        // overshoot and swing back and forth forever. With a speed of 50 the step is 5, so a panel
        // at 98 bound for 100 lands on 100. The step is per frame, so the duration depends on the
        // frame rate.
        if (std::fabs(posicion.x - posicionFinal) <= paso) {
            posicion.x = posicionFinal;
            break;
        }
        posicion.x += posicion.x < posicionFinal ? paso : -paso;
        co_await engine::EndOfFrame{};
    }
}

}  // namespace karuvel
