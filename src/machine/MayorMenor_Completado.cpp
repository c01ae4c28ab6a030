// What the double-up does once its light has stopped: a win raises the prize, counts the win and may
// grant the help; the sixth win blinks, counts the prize up to its rounded amount and passes it into
// the credits; a loss runs the chance game, where 7 gives the stake back and any other number ends the
// play. Also the stops of the panel animations and the pots shown again.

#include "machine/Bono_Cocos.h"
#include "machine/BotonPasar.h"
#include "machine/Management_game.h"
#include "machine/MayorMenor.h"
#include "machine/animacionInicial.h"
#include "machine/bono.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

#include <algorithm>

namespace karuvel {
namespace {

// LuzDetenida picks the path from isWin, and the later steps are chained through Invoke delays and
// routines. An ordinary win goes on to animacionWin, which reopens the controls; the sixth goes
// through startDobladoWin and startWinBonus to DobladoCompletado; a loss goes through
// startOportunidad and Oportunidad to FinOportunidad. The paths share vecesGanado, premioGanado
// and ultimoDoblado. Management_game::isRun falls at once on a win, but on a loss only when the
// chance game is over.
constexpr std::int32_t kVictoriasCompletas = 6;
constexpr std::int32_t kPasoPago = 10;  // credits each pass-out step of the completion moves

void Sonar(const engine::Ref<engine::audio::AudioSource>& fuente) {
    if (fuente) fuente->Play();
}
void SonarEn(const engine::Ref<engine::audio::AudioSource>& fuente, float segundos) {
    if (fuente) fuente->PlayDelayed(segundos);
}
void Callar(const engine::Ref<engine::audio::AudioSource>& fuente) {
    if (fuente) fuente->Stop();
}

// Leaves three invalid handles whatever the size was before; the valid() test passes over them
// when this runs again.
void DetenerTodas(std::vector<engine::Routine>& rutinas) {
    for (auto& r : rutinas)
        if (r.valid()) r.Stop();
    rutinas.assign(3, engine::Routine());
}

}  // namespace

void MayorMenor::Indicadores(bool visibles) {
    if (mayor) mayor->SetActive(visibles);
    if (menor) menor->SetActive(visibles);
}

// --- the light has stopped ----------------------------------------------------------------------------

void MayorMenor::LuzDetenida() {
    Management_game* juego = managementGame.Get();
    creditoPremio* cp = refCreditoPremio.Get();
    if (!juego || !cp) {
        engine::LogWarning("MayorMenor: no play controller or credit counters wired");
        return;
    }
    // On the sixth win credito_despues already holds the rounded amount, so the doubled one comes
    // from montosPremios: a stake of 260 shows 520 first, and the completion counts it up to 600.
    // On a loss this keeps what a 7 gives back.
    ultimoDoblado = montosPremios ? montosPremios->first : jugadaDoblado.credito_despues;
    if (isWin) {
        cp->premioGanado = ultimoDoblado;
        cp->Premio();
        Management_game::isRun = false;
        ++vecesGanado;
        // The count already includes this win, so contenedorAyuda 2 brings the help on the first
        // double-up win. The turn's draw has been settled by now, which frees RandomDoblado to
        // carry the help draw, 0 to 3.
        if (contenedorAyuda == vecesGanado) {
            Sonar(sonido_ayuda);
            habilitarAyuda = true;
            ledAnimacionOf = true;
            RandomDoblado = engine::Random::Range(0, 4);
            if (refAnimacionInicial) refAnimacionInicial->startAnimacionAyuda();
        }
        if (vecesGanado == kVictoriasCompletas) {
            Sonar(winDobladoSound);
            Callar(juego->sonidoGana);
            // Both delays run from here: the blinkers get about 6.9 s before startWinBonus stops
            // them and begins the count, so the first delay has to stay the shorter one.
            Invoke("startDobladoWin", 0.01f);
            Invoke("startWinBonus", 6.9f);
        }
        cp->Premio();
        ultimoGanadoDoblar = vecesGanado;
        CountWinDoblar(vecesGanado, kVictoriasCompletas);
        Indicadores(false);
        ResetLedDoblar();
        // With the help, its animation saves the play and plays the win itself.
        if (!ledAnimacionOf) {
            juego->Guardar_Jugada();
            Invoke("animacionWin", 0.4f);
            if (vecesGanado <= 5) SonarEn(Sonidogana2, 0.5f);
        }
        // CalculoSorteo never lowers this flag, so leaving it set would turn the next loss into a
        // win.
        isWin = false;
        return;
    }
    // The prize stands at 0 while the chance game runs; ultimoDoblado keeps the amount for a 7.
    cp->premioGanado = 0;
    cp->Premio();
    if (refAnimacionInicial) refAnimacionInicial->pararAnimacion();
    SonarEn(pierdeMaMe, 0.5f);
    juego->reiniciarVariablesPerder();
    Invoke("startOportunidad", 2.3f);
    ResetLedDoblar();
    btn_Mayor = 0;
    btn_Menor = 0;
}

// The limit is tested against vecesGanado, not valor. With count 6 and limit 6 nothing is written,
// as the blinker takes over that display; startWinBonus passes 7 so that its 0 is written.
void MayorMenor::CountWinDoblar(std::int32_t valor, std::int32_t limite) {
    if (vecesGanado < limite && refBono)
        creditoPremio::DigitosNumero(valor, refBono->textBonoCoco.Get(), Estado::Encendido);
}

void MayorMenor::animacionWin() {
    Management_game* juego = managementGame.Get();
    if (!juego) return;
    juego->coroutineEstado = true;
    if (juego->validacionCocos) {
        if (refBono_Cocos) refBono_Cocos->animacionExplota();
    } else if (juego->valiToExplote2) {
        juego->animaExploter();
    } else if (refAnimacionInicial) {
        Management_game::figura_animaciones = refAnimacionInicial->Animaciones_Panel({juego->count - 1});
        for (auto& rutina : Management_game::figura_animaciones) refAnimacionInicial->StartRoutine(rutina);
        if (!ledAnimacionOf) refAnimacionInicial->ledAnimacion(Estado::Encendido);
    }
    // At count 6 the controls stay closed here: DobladoCompletado sets them once the prize has
    // been passed out.
    if (vecesGanado <= 5) {
        EventBtnMayMen(2);
        if (refCreditoPremio) refCreditoPremio->Evento_boton_premiar(2);
        if (ref_monedero) ref_monedero->Evento_btn_monedero(2);
        if (ref_club_Veralto) ref_club_Veralto->Evento_btn_club_c(2);
        juego->EventoBtnJugar(2);
    }
}

// --- the chance game after a loss ----------------------------------------------------------------------

void MayorMenor::startOportunidad() {
    // Oportunidad halts itself without finishing, so a later loss normally resumes the same
    // routine after its last wait, with k set back to 0 by FinOportunidad.
    if (!coroutineOport.valid() || coroutineOport.IsDone()) coroutineOport = Oportunidad();
    StartRoutine(coroutineOport);
}

void MayorMenor::sonidoOportunidad() {
    if (Op1) Op1->PlayOneShot(oportunidad_clip);
}

engine::Routine MayorMenor::Oportunidad() {
    while (true) {
        sonidoOportunidad();
        // Random numbers run until the drawn one comes up, but not before the seventh; at the
        // tenth, when k is 9, it is forced. The game therefore shows 7 to 10 numbers, 0.1 s apart.
        // With an empty list the drawn number is shown from the start.
        const std::int32_t numero = k == 9 || numberOportunidad.empty()
                                        ? nSorteoOportunidad
                                        : numberOportunidad[static_cast<std::size_t>(
                                              engine::Random::Range(0, static_cast<int>(numberOportunidad.size())))];
        containerOport = numero;
        if (refBono) creditoPremio::DigitosNumero(numero, refBono->textBonus.Get(), Estado::Encendido);
        ++k;
        if (k > 6 && numero == nSorteoOportunidad) {
            // Halted here; the next loss resumes this routine for its own game.
            coroutineOport.Stop();
            FinOportunidad(numero);
        }
        co_await engine::WaitForSeconds(0.1f);
    }
}

void MayorMenor::FinOportunidad(std::int32_t numero) {
    Management_game* juego = managementGame.Get();
    creditoPremio* cp = refCreditoPremio.Get();
    if (!juego || !cp) return;
    // A 7 keeps the win count. ultimoGanadoDoblar is read only above 1, since at count 1 it may
    // still hold the value of an earlier sequence.
    if (numero == 7) {
        // The stake comes back and the player may double up again.
        if (vecesGanado > 1) vecesGanado = ultimoGanadoDoblar;
        cp->premioGanado = ultimoDoblado;
        cp->Premio();
        // With nothing on the table while the chance game ran, a machine without credit lost its play
        // enable, and the counters keep it as it is once a prize is up: play must collect this prize.
        juego->habilitar = true;
        SonarEn(recuperaSound, 0.1f);
        k = 0;
        Indicadores(false);
        SonarEn(juego->sonidoGana, 3.1f);
        if (!sub_k) {
            sub_k = true;
            Invoke("animacionWin", 0.5f);
        }
        Lampara(count2 - 1, false);
    } else {
        vecesGanado = 1;
        if (refBono_Cocos) {
            refBono_Cocos->explNormal = false;
            refBono_Cocos->explTren = false;
            refBono_Cocos->explAleatorio = false;
        }
        if (refMultiplicador) refMultiplicador->SonidoApagar(false);
        SonarEn(juego->pierdeSound, 0.3f);
        Invoke("bonosOp", 1.2f);
        Indicadores(false);
        Lampara(count2 - 1, false);
        k = 0;
        juego->VariablesApuestas();
        juego->reiniciarVariablesPerder();
        if (refBono_Cocos) refBono_Cocos->ResetAllValues();
        if (ref_monedero) ref_monedero->Evento_btn_monedero(2);
        if (ref_club_Veralto) ref_club_Veralto->Evento_btn_club_c(2);
        // If CreditoApuestas is not 0, bets and play open, while double-up and collecting stay
        // closed because no prize is left. Otherwise play closes too, and the panel goes dark at
        // 3.8 s so that it is off before reiniciar runs at 4.0 s.
        if (juego->CreditoApuestas() != 0) {
            if (refMultiplicador) refMultiplicador->EventoBtnApuesta(2);
            juego->EventoBtnJugar(2);
            EventBtnMayMen(0);
            cp->Evento_boton_premiar(0);
        } else {
            juego->EventoBtnJugar(0);
            Invoke("apagarUltimoPanel", 3.8f);
            Invoke("reiniciar", 4.0f);
            Management_game::isFinished = true;
        }
    }
    Management_game::isRun = false;
    juego->Guardar_Jugada();
}

void MayorMenor::bonosOp() {
    if (!refBono) return;
    refBono->bonoVerde(refBono->contenedorBonoCoco());
    refBono->bonoAzul(refBono->contenedorBonus());
}

void MayorMenor::apagarUltimoPanel() {
    Management_game* juego = managementGame.Get();
    if (!juego) return;
    for (auto& panel : juego->figuras_frutas)
        if (panel) panel->SetActive(false);
    juego->count = 15;
}

void MayorMenor::reiniciar() {
    // This runs 4 s after the loss and credit may have come in meanwhile, so a machine that has
    // credit again is left as it is.
    if (!refCreditoPremio || refCreditoPremio->creditoVirtual != 0) return;
    if (refAnimacionInicial) {
        refAnimacionInicial->i = 0;
        refAnimacionInicial->inicio();
    }
    if (managementGame) {
        managementGame->habilitar = false;
        managementGame->desabilitar = false;
    }
    Indicadores(false);
    Lampara(count2 - 1, false);
}

// --- the completion after the sixth win ----------------------------------------------------------------

void MayorMenor::startDobladoWin() {
    StartRoutine(coroutineWin);
    StartRoutine(coroutineWin2);
    if (refAnimacionInicial)
        refAnimacionInicial->StartRoutine(refAnimacionInicial->ExplosionParticula(5, particula_explosion));
}

// Both blinkers switch their display off and on every 0.1 s.
engine::Routine MayorMenor::WinDoblar() {
    while (true) {
        engine::ui::Text* texto = refBono ? refBono->textBonoCoco.Get() : nullptr;
        // A pass at 2 switches off and drops to 0, and the increment below makes it 1, so the next
        // pass switches on. After a first idle pass the display alternates.
        if (countWn == 2) {
            creditoPremio::DigitosNumero(vecesGanado, texto, Estado::Apagado);
            countWn = 0;
        }
        if (countWn == 1) creditoPremio::DigitosNumero(vecesGanado, texto, Estado::Encendido);
        ++countWn;
        co_await engine::WaitForSeconds(0.1f);
    }
}

engine::Routine MayorMenor::WinDoblar2() {
    while (true) {
        creditoPremio* cp = refCreditoPremio.Get();
        engine::ui::Text* texto = cp ? cp->txtPremio.Get() : nullptr;
        const std::int32_t premio = cp ? cp->premioGanado : 0;
        if (countWn2 == 2) {
            creditoPremio::DigitosNumero(premio, texto, Estado::Apagado);
            countWn2 = 0;
        }
        if (countWn2 == 1) creditoPremio::DigitosNumero(premio, texto, Estado::Encendido);
        ++countWn2;
        co_await engine::WaitForSeconds(0.1f);
    }
}

void MayorMenor::startWinBonus() {
    // The blinkers write the win count and the prize, which the completion changes from here on,
    // so they stop first. BonusComplete is made anew because the routine ends after each
    // completion.
    coroutineWin.Stop();
    coroutineWin2.Stop();
    if (winDobladoSound2) {
        winDobladoSound2->loop = true;
        winDobladoSound2->Play();
    }
    BonusComplete = DobladoCompletado();
    StartRoutine(BonusComplete);
    CountWinDoblar(0, 7);
}

// pasarBonus separates two phases. First the prize rises by 1 every 0.09 s, so 520 to 600 takes 80
// passes, about 7 s. Then each pass schedules one sub_Pasar for a second later with almost no wait
// between passes, so credits start to move after 1 s and many steps are pending at once.
engine::Routine MayorMenor::DobladoCompletado() {
    bool pagando = false;  // the passing out has begun
    while (whileBooleano) {
        co_await engine::WaitForSeconds(pasarBonusTime);
        creditoPremio* cp = refCreditoPremio.Get();
        Management_game* juego = managementGame.Get();
        if (!cp || !juego) co_return;
        const std::int32_t redondeado = montosPremios ? montosPremios->second : 0;
        if (!pasarBonus) {
            Callar(winDobladoSound);
            if (refBono_Cocos) refBono_Cocos->pararAnimacionDelay();
            ++cp->premioGanado;
            // Reached or passed: a prize already at or above the amount must not count on forever.
            if (cp->premioGanado >= redondeado) {
                Callar(winDobladoSound2);
                pasarBonus = true;
            }
        }
        cp->Premio();
        if (pasarBonus) {
            // pagando is local, so it is false in each new routine: the play is saved once, with
            // the prize at its full amount and before a credit has moved.
            if (!pagando) {
                pagando = true;
                SonarEn(pasaCreditoSound, 1.0f);
                juego->Guardar_Jugada();
            }
            Invoke("sub_Pasar", 1.0f);
            pasarBonusTime = 0.0000001f;
        }
        if (cp->premioGanado <= 0) {
            // The steps still pending would find nothing left, or take the next play's prize.
            CancelInvoke("sub_Pasar");
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(panelDoblar.size()); ++i) Lampara(i, false);
            juego->reiniciarVariablesPerder();
            juego->VariablesApuestas();
            if (refMultiplicador) refMultiplicador->SonidoApagar(false);
            juego->Parar_animacion_panel();
            if (refBono_Cocos) refBono_Cocos->pararAnimacionDelay();
            Parar_animacion_panel();
            if (refAnimacionInicial) refAnimacionInicial->Parar_animacion_panel();
            if (refBono) refBono->bonoVerde(refBono->contenedorBonoCoco());
            // These members outlive the routine and need their start values back: a pasarBonus
            // left true would skip the next completion's count, and vecesGanado 1 begins a new
            // sequence.
            pasarBonus = false;
            vecesGanado = 1;
            pasarBonusTime = 0.09f;
            Callar(pasaCreditoSound);
            if (refMultiplicador) refMultiplicador->EventoBtnApuesta(1);
            juego->EventoBtnJugar(2);
            if (ref_monedero) ref_monedero->Evento_btn_monedero(2);
            if (ref_club_Veralto) ref_club_Veralto->Evento_btn_club_c(2);
            EventBtnMayMen(0);
            cp->Evento_boton_premiar(0);
            if (refBono) {
                refBono->bonoAzul(refBono->contenedorBonus());
                refBono->bonoVerde(refBono->contenedorBonoCoco());
            }
            co_return;
        }
    }
}

void MayorMenor::sub_Pasar() {
    creditoPremio* cp = refCreditoPremio.Get();
    if (!cp || cp->premioGanado <= 0) return;
    // Never more than what is left, so the prize cannot go below 0.
    const std::int32_t paso = std::min(kPasoPago, cp->premioGanado);
    // Prize and credits change by the same step, so their sum is kept: 25 left moves as 10, 10 and
    // 5. DobladoCompletado calls Premio on its next pass for the lowered prize.
    cp->premioGanado -= paso;
    cp->creditoVirtual += paso;
    cp->SetDigitalCreditVirtual(cp->creditoVirtual);
}

// --- resets and stops ----------------------------------------------------------------------------------

void MayorMenor::ResetLedDoblar() {
    // Braking left the delay at 0.4757 s, so both outcomes reset it here. count2 and contador2 are
    // left alone, and the next light moves on from the lamp where this one stopped. The bet counts
    // are cleared as well.
    tiempoDinamico = 0.09f;
    contadorLeds = 0;
    brakeOn = false;
    countClass2 = 0;
    if (auto* mult = refMultiplicador.Get()) {
        for (auto* c : {&mult->cerezaCount, &mult->pinaCount, &mult->limonCount, &mult->manzanaCount, &mult->peraCount,
                        &mult->uvaCount, &mult->sandiaCount, &mult->karuvelCount})
            *c = 0;
        mult->totalapuesta = 0;
        mult->isActive = false;
    }
}

void MayorMenor::Parar_animacion_panel() {
    // The animations stop before the lamps are lit, or one still running could switch its lamp off
    // again. The list is emptied afterwards, so a later stop does not light the panels of an old
    // animation.
    DetenerTodas(Management_game::figura_animaciones);
    if (managementGame)
        for (std::int32_t panel : animacionInicial::paneles_animacion)
            if (panel >= 0 && panel < static_cast<std::int32_t>(managementGame->figuras_frutas.size()))
                if (auto* lampara = managementGame->figuras_frutas[static_cast<std::size_t>(panel)].Get())
                    lampara->SetActive(true);
    animacionInicial::paneles_animacion.clear();
    DetenerTodas(Management_game::numeros_digitales);
    if (refAnimacionInicial) refAnimacionInicial->ledAnimacion(Estado::Apagado);
}

}  // namespace karuvel
