/*
 * Plays what the player sees and hears once the wheel has stopped, and keeps the lights round it
 * blinking for the life of the component. StartFinishAnimation takes the winning segment, branches
 * on its prize type, starts the timed effects as separate routines, then refreshes the balance and
 * hands the buttons over to closing. The routines run side by side and check their references
 * again after each wait. DisableText is the counterpart that puts the screen and the wheel's angle
 * back for the next spin.
 */
#include "wheel/AnimationLuckyWheel.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "wallet/Monedero_class.h"
#include "wheel/HeaderLuckyWheel.h"
#include "wheel/ManageLuckyWheel.h"
#include "wheel/SpinWheel.h"

namespace karuvel {
namespace {

constexpr float kPausaLuces = 0.7f;
constexpr int kParpadeos = 10;
constexpr float kPausaParpadeo = 0.5f;
constexpr int kExplosiones = 5;
constexpr float kPausaExplosion = 1.0f;
constexpr float kProfundidadExplosion = -4.4f;

void FijarTexto(engine::GameObject* objeto, const std::string& texto) {
    if (!objeto) return;
    if (auto* label = objeto->GetComponentInChildren<engine::ui::Text>(true)) label->text = texto;
}

}  // namespace

void AnimationLuckyWheel::Start() {
    if (winAnimation) winAnimation->gameObject()->SetActive(false);
    StartRoutine(Luces());
}

engine::Routine AnimationLuckyWheel::Luces() {
    // Lights one half of the ring and darkens the other: with pares true, indices 0, 2, 4 are on
    // and 1, 3, 5 off; with false it is the reverse. Empty slots are skipped but still count for
    // the parity.
    auto encender = [this](bool pares) {
        for (std::size_t i = 0; i < luces.size(); ++i)
            if (engine::GameObject* luz = luces[i].Get()) luz->SetActive((i % 2 == 0) == pares);
    };
    for (auto& luz : luces)
        if (luz) luz->SetActive(false);
    bool pares = true;
    while (true) {
        encender(pares);
        co_await engine::WaitForSeconds(kPausaLuces);
        pares = !pares;
    }
}

void AnimationLuckyWheel::StartFinishAnimation(Item item) {
    engine::LogDebug("TipoPremio: {}", item.tipoPremio);
    engine::LogDebug("Nombre: {}", item.text);
    engine::audio::AudioSource* sonido = nullptr;
    // Type 3 is the one losing type; any other value, including one not met before, takes the
    // winning branch.
    if (item.tipoPremio == kTipoPerdida) {
        engine::LogDebug("Perdiste!!");
        sonido = loseAudio.Get();
    } else {
        if (engine::fx::Animator* animador = winAnimation.Get()) {
            engine::GameObject* pantalla = animador->gameObject();
            // Start switched this screen off, so it is switched on and its labels are filled
            // before the "aparecer" trigger is set further down. The child counts are checked
            // because both labels are found by position.
            pantalla->SetActive(true);
            if (engine::GameObject* titulo = pantalla->childCount() > 0 ? pantalla->GetChild(0) : nullptr) {
                titulo->SetActive(true);
                FijarTexto(titulo, "Ganaste");
            }
            if (pantalla->childCount() > 1) FijarTexto(pantalla->GetChild(1), item.text);
        }
        StartRoutine(ParpadeoCabecera());
        if (winAnimation) winAnimation->SetTrigger("aparecer");
        StartRoutine(Explosiones());
        sonido = winAudio.Get();
    }
    if (sonido) sonido->Play();
    RefrescarSaldo();
    if (ManageLuckyWheel* manage = manageLuckyWheel.Get()) {
        // Win or lose, the wheel can now be closed but not spun again.
        manage->BotonGirar(false);
        manage->BotonCerrar(true);
    }
}

void AnimationLuckyWheel::RefrescarSaldo() {
    // The wallet is reached through the manager and its server, and a gap anywhere in that chain
    // ends in the warning instead of a null access.
    Servidor_Slim* servidor = manageLuckyWheel ? manageLuckyWheel->servidor.Get() : nullptr;
    Monedero_class* monedero = servidor ? servidor->monedero.Get() : nullptr;
    if (monedero) monedero->Panel_actualizar_val_credi("actualizar_valores", "");
    else engine::LogWarning("AnimationLuckyWheel: no wallet to refresh the balance");
}

// Flips the header's visibility ten times, half a second apart, about five seconds in all. An even
// number of flips leaves the header as it was found, so kParpadeos has to stay even.
engine::Routine AnimationLuckyWheel::ParpadeoCabecera() {
    for (int i = 0; i < kParpadeos; ++i) {
        engine::ui::Text* texto = headerLuckyWheel ? headerLuckyWheel->txtHeader.Get() : nullptr;
        if (texto) texto->gameObject()->SetActive(!texto->gameObject()->activeSelf());
        co_await engine::WaitForSeconds(kPausaParpadeo);
    }
}

engine::Routine AnimationLuckyWheel::Explosiones() {
    static constexpr int kXs[] = {-1, 0, 1, 2};
    static constexpr int kYs[] = {3, 4};
    for (int i = 0; i < kExplosiones; ++i) {
        engine::GameObject* plantilla = particleSystem.Get();
        if (!plantilla) co_return;
        // The bounds passed to Range are the lengths of the two tables, 4 and 2, and must change
        // with them.
        const float x = static_cast<float>(kXs[engine::Random::Range(0, 4)]);
        const float y = static_cast<float>(kYs[engine::Random::Range(0, 2)]);
        engine::GameObject* copia = engine::Instantiate(plantilla, plantilla->parent(), {x, y, kProfundidadExplosion});
        copia->transform().localRotationZ = 0;
        copia->SetActive(true);
        // Each copy waits a second before its burst plays, and the same wait spaces the copies, so
        // the loop takes about five seconds for five bursts.
        co_await engine::WaitForSeconds(kPausaExplosion);
        StartRoutine(Explosion(copia));
    }
}

// One burst goes off, and its copy goes once its last particles have died.
engine::Routine AnimationLuckyWheel::Explosion(engine::GameObject* objeto) {
    // The copy is held by reference because it may be destroyed between frames; the loop tests it
    // again on each pass. A copy with no particle system skips the wait and is destroyed straight
    // away.
    engine::Ref<engine::GameObject> copia(objeto);
    auto* particulas = copia ? copia->GetComponent<engine::fx::ParticleSystem>() : nullptr;
    if (particulas) particulas->Play();
    if (explotionParticleAudioSource) explotionParticleAudioSource->PlayOneShot(explotionClip);
    while (copia) {
        auto* p = copia->GetComponent<engine::fx::ParticleSystem>();
        if (!p || !p->IsAlive()) break;
        co_await engine::NextFrame{};
    }
    if (copia) engine::Destroy(copia.Get());
}

void AnimationLuckyWheel::DisableText() {
    if (winAnimation) winAnimation->gameObject()->SetActive(false);
    if (spinWheel) spinWheel->ClosePanelLuckyWheel();
    HideLuckyWheel();
    if (SpinWheel* spin = spinWheel.Get()) {
        // Both stored angles go to zero together with the drawn one, so the next spin does not
        // start from the last result.
        spin->_startAngle = 0;
        spin->_finalAngle = 0;
        spin->FijarAngulo(0);
    }
}

void AnimationLuckyWheel::ShowLuckyWheel() {
    if (panelLuckyWheelAnimation) panelLuckyWheelAnimation->SetTrigger("aparece");
    StartRoutine(SonidoTransicion());
}

engine::Routine AnimationLuckyWheel::SonidoTransicion() {
    co_await engine::WaitForSeconds(0.5f);
    if (transitionTitle) transitionTitle->Play();
}

void AnimationLuckyWheel::HideLuckyWheel() {
    if (panelLuckyWheelAnimation) panelLuckyWheelAnimation->SetTrigger("desaparece");
}

}  // namespace karuvel
