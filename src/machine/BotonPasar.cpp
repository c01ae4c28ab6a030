/*
 * Moves a pending prize into the credits one unit at a time, or takes credits back to raise the
 * prize for a double-up. A press arms PasarCredito as a repeating invoke, and two counters,
 * cleared on press and on release, decide which steps move a credit and when the quick pace
 * begins. The step that finds or leaves the prize at zero runs FinPasar, which switches the
 * controls off and quiets the sibling controllers. Both directions work on the shared
 * creditoPremio amounts.
 */
#include "machine/BotonPasar.h"

#include "core/Config.h"
#include "machine/Bono_Cocos.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/EventTrigger.h"

#include <limits>

namespace karuvel {
namespace {

constexpr float kPrimerPaso = 0.05f;
constexpr float kPeriodoLento = 0.2f;
constexpr std::int32_t kPasosLentos = 6;  // credits moved at the slow pace before the quick one

// Fills only an empty reference, so a controller wired in the scene wins over the one found here;
// with no object the reference stays empty.
template <typename T>
void Tomar(engine::Ref<T>& ref, engine::GameObject* objeto) {
    if (!ref && objeto) ref = objeto->GetComponent<T>();
}

}  // namespace

// PasarCredito is armed and cancelled by this string, so a rename must also reach the invoke calls
// below.
BotonPasar::BotonPasar() {
    Bind("PasarCredito", &BotonPasar::PasarCredito);
    Bind("InicioCoroutine", &BotonPasar::InicioCoroutine);
    Bind("stopCoroutinePasar", &BotonPasar::stopCoroutinePasar);
    Bind("pasarDoblar", &BotonPasar::pasarDoblar);
}

void BotonPasar::Awake() {
    engine::GameObject* propio = gameObject();
    Tomar(refBono_Cocos, propio);
    Tomar(refManagement_game, propio);
    Tomar(refCreditoPremio, propio);
    Tomar(refAnimacionInicial, propio);
    Tomar(refMayorMenor, propio);
    Tomar(refMultiplicador, propio);
    Tomar(refBono, propio);
    Tomar(config, engine::Find("dontDestroy"));
}

void BotonPasar::Start() { Evento_btn_pasar(0); }

// The state is remembered even when no trigger is wired, and entries the trigger lacks are
// skipped.
void BotonPasar::Evento_btn_pasar(int state) {
    estadoBoton = state;
    if (auto* pasar = imagenPasar.Get())
        for (int entry = 0; entry < 2 && entry < static_cast<int>(pasar->triggers.size()); ++entry)
            pasar->SetListenerState(entry, 0, state);
    if (auto* doblar = imagenDoblar.Get(); doblar && !doblar->triggers.empty()) doblar->SetListenerState(0, 0, state);
}

void BotonPasar::InicioCoroutine() {
    // A pass that ended while the control was held had its release switched off, so its counters
    // were never reset: every press starts the slow pace afresh.
    retardoInvoke_pasarcredito = 0;
    contador_pasarcredito = 0;
    CancelInvoke("PasarCredito");
    InvokeRepeating("PasarCredito", kPrimerPaso, kPeriodoLento);
}

// With a large prize, step 1 moves a credit 0.05 s after the press, steps 2 to 5 move none, and
// steps 6 to 10 move one each, 0.2 s apart. That makes six, so from step 11 on the 0.05 s pace
// applies. A press released within a second passes one credit at most.
void BotonPasar::PasarCredito() {
    // pasarDoblar doubles only at a count of 1, so a pass step lets the next press double again.
    valiBotonDoblar = 0;
    if (contador_pasarcredito >= kPasosLentos) {
        // From here on each step arms the next one after the short first delay.
        CancelInvoke("PasarCredito");
        InvokeRepeating("PasarCredito", kPrimerPaso, kPeriodoLento);
    }
    const std::int32_t antes = retardoInvoke_pasarcredito++;
    creditoPremio* cp = refCreditoPremio.Get();
    if (!cp) {
        engine::LogWarning("BotonPasar: no credit counters wired");
        return;
    }
    if (antes == 0 || retardoInvoke_pasarcredito > 5) {
        ++contador_pasarcredito;
        // With the credits at the 32-bit maximum nothing moves and the prize stays pending, though
        // the step still counts towards the pace.
        if (cp->premioGanado > 0 && cp->creditoVirtual < std::numeric_limits<std::int32_t>::max()) {
            --cp->premioGanado;
            ++cp->creditoVirtual;
            cp->SetDigitalCreditVirtual(cp->creditoVirtual);
            cp->Premio();
        }
    }
    // This also ends a pass that had no prize to begin with.
    if (cp->premioGanado <= 0) FinPasar();
    cp->credito_antes = cp->creditoVirtual;
    cp->credito_despues = cp->premioGanado;
}

void BotonPasar::FinPasar() {
    if (refMayorMenor) refMayorMenor->EventBtnMayMen(0);
    Evento_btn_pasar(0);
    if (refMultiplicador) refMultiplicador->EventoBtnApuesta(2);
    if (refBono) refBono->bonoVerde(refBono->contenedorBonoCoco());
    Management_game* juego = refManagement_game.Get();
    if (juego) {
        juego->reiniciarVariablesPerder();
        juego->VariablesApuestas();
    }
    if (refMayorMenor)
        for (auto& panel : refMayorMenor->panelDoblar)
            if (panel) panel->SetActive(false);
    // Without a name this drops every invoke of this component, including the PasarCredito that
    // the current step may just have armed again.
    CancelInvoke();
    if (refAnimacionInicial) refAnimacionInicial->pararAnimacion();
    if (refBono_Cocos) {
        refBono_Cocos->ResetAllValues();
        refBono_Cocos->pararAnimacionDelay();
    }
    if (juego) {
        for (auto& rutina : Management_game::numeros_digitales)
            if (rutina.valid()) rutina.Stop();
        juego->Parar_animacion_panel();
    }
    if (refMayorMenor) refMayorMenor->Parar_animacion_panel();
    if (refAnimacionInicial) refAnimacionInicial->Parar_animacion_panel();
    if (refMultiplicador) refMultiplicador->SonidoApagar(false);
    if (juego) {
        if (juego->sonidoGana) juego->sonidoGana->Stop();
        if (juego->sonidoInicial1) juego->sonidoInicial1->Stop();
    }
}

// A release with prize left keeps the controls on, so the next press carries on from the remaining
// amount.
void BotonPasar::stopCoroutinePasar() {
    if (refCreditoPremio && refCreditoPremio->premioGanado <= 0) Evento_btn_pasar(0);
    retardoInvoke_pasarcredito = 0;
    contador_pasarcredito = 0;
    CancelInvoke("PasarCredito");
}

void BotonPasar::Cancelar_Invoke() { CancelInvoke(); }

void BotonPasar::pasarDoblar() {
    ++valiBotonDoblar;
    creditoPremio* cp = refCreditoPremio.Get();
    Management_game* juego = refManagement_game.Get();
    if (!cp || !juego) {
        engine::LogWarning("BotonPasar: no credit counters or play controller wired");
        return;
    }
    if (cp->premioGanado > 0) {
        // The sum and the double are worked out in 64 bits, so the limit is tested before anything
        // is narrowed to 32.
        constexpr std::int64_t kMaximo = std::numeric_limits<std::int32_t>::max();
        // With ultimoCredito 30 and ultimoGanado 50, a prize of 50 and credits of 30 become 80 and
        // 0; a further press adds nothing.
        if (juego->ultimoCredito < juego->ultimoGanado) {
            // Every credit joins the prize; a prize that would not fit stays as it is.
            const std::int64_t suma = static_cast<std::int64_t>(cp->premioGanado) + cp->creditoVirtual;
            if (suma <= kMaximo) {
                cp->premioGanado = static_cast<std::int32_t>(suma);
                cp->credito_antes = 0;
                cp->creditoVirtual = 0;
                cp->SetDigitalCreditVirtual(cp->creditoVirtual);
                cp->Premio();
            }
        } else if (valiBotonDoblar == 1 && 2 * static_cast<std::int64_t>(juego->ultimoGanado) <= kMaximo) {
            // The amounts come from the last play, not from the current counters, so credits
            // passed meanwhile are taken back: with ultimoCredito 200 and ultimoGanado 50, a prize
            // of 40 and credits of 210 become 100 and 150.
            cp->premioGanado = 2 * juego->ultimoGanado;
            cp->credito_antes -= cp->premioGanado / 2;
            cp->Premio();
            cp->creditoVirtual = juego->ultimoCredito - juego->ultimoGanado;
            cp->SetDigitalCreditVirtual(cp->creditoVirtual);
        }
    }
    cp->credito_despues = cp->premioGanado;
}

}  // namespace karuvel
