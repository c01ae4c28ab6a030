/*
 * Drives the sound and animation of the wheel button. The new-wheel cue sets its trigger
 * repeatedly through a routine, while the ready cue is a bool on the animator that stays set until
 * PararAnimacionCompletadaRuleta clears it.
 */
#include "wheel/EventosLuckyWheel.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/Animator.h"

namespace karuvel {

void EventosLuckyWheel::NuevaRuleta() {
    if (estadoAnimacionNuevaRuleta) return;
    // The flag stays up until the routine's last wait is over, 5 × 1.5 = 7.5 seconds, and calls
    // made meanwhile are dropped. The final action goes through a reference, so it does nothing if
    // the component has gone.
    estadoAnimacionNuevaRuleta = true;
    if (audioBtnSource) audioBtnSource->PlayOneShot(nuevaRuletaClip);
    if (btnLuckyWheelAni) btnLuckyWheelAni->SetTrigger("nuevaRuleta");
    engine::Ref<EventosLuckyWheel> self(this);
    StartRoutine(RepetirAnimacion(btnLuckyWheelAni, "nuevaRuleta", 5, 1.5f, [self] {
        if (self) self->estadoAnimacionNuevaRuleta = false;
    }));
}

void EventosLuckyWheel::CompletadaRuleta() {
    if (audioBtnSource) {
        audioBtnSource->clip = completadaRuletaClip;
        audioBtnSource->PlayDelayed(0.5f);
    }
    if (btnLuckyWheelAni) btnLuckyWheelAni->SetBool("completadaRuleta", true);
}

void EventosLuckyWheel::PararAnimacionCompletadaRuleta() {
    if (btnLuckyWheelAni) btnLuckyWheelAni->SetBool("completadaRuleta", false);
}

engine::Routine EventosLuckyWheel::RepetirAnimacion(engine::Ref<engine::fx::Animator> animator, std::string key,
                                                    int repeticiones, float tiempo, std::function<void()> accionFinal) {
    for (int i = 0; i < repeticiones; ++i) {
        if (animator) animator->SetTrigger(key);
        co_await engine::WaitForSeconds(tiempo);
    }
    if (accionFinal) accionFinal();
}

}  // namespace karuvel
