/*
 * Runs the won-promotion overlay as one timed routine. Play shows the object, replaces a sequence
 * still running and starts Secuencia, which goes from the bell to the music and titles, the
 * explosion, the coins and lastly the close control. SalirPanel then hides the overlay and reports
 * through onFinish. Parts left unwired are skipped, so the sequence still reaches its end.
 */
#include "machine/WinAnimations.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace karuvel {
namespace {

void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

void Fondo(const engine::Ref<engine::GameObject>& fondo, float alfa) {
    if (auto* imagen = fondo ? fondo->GetComponent<engine::ui::Image>() : nullptr)
        imagen->color = engine::ui::Color{0, 0, 0, alfa};
}

// The overlay's waits on a sound or a particle system also end once its declared length has passed:
// one that never ends must not keep the full-screen overlay up without its close control.
std::int64_t Tope(double segundos) { return engine::Time::timeUs() + static_cast<std::int64_t>(segundos * 1e6); }

}  // namespace

// Registers the name that Secuencia passes to Invoke; the two strings must match.
WinAnimations::WinAnimations() { Bind("StopVideo", &WinAnimations::StopVideo); }

void WinAnimations::Awake() {
    // An animator wired in the scene is kept; only an empty reference is filled.
    if (textWin && !aniText) aniText = textWin->GetComponent<engine::fx::Animator>();
    if (subTextWin && !aniSubText) aniSubText = subTextWin->GetComponent<engine::fx::Animator>();
    if (destello && !aniDestello) aniDestello = destello->GetComponent<engine::fx::Animator>();
}

void WinAnimations::Play(const std::string& texto) {
    gameObject()->SetActive(true);
    if (subText) subText->SetText(texto);
    Play();
}

void WinAnimations::Play() {
    gameObject()->SetActive(true);
    // Without this stop, a second Play would leave two sequences driving the same sounds and
    // panels.
    m_secuencia.Stop();
    m_secuencia = StartRoutine(Secuencia(0));
}

engine::Routine WinAnimations::Secuencia(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (campanaPromocion) campanaPromocion->Play();
    Mostrar(background, true);
    Mostrar(blockBackground, true);
    // A light dim, about 12 percent black, while the bell rings; it deepens to about 51 percent
    // when the music starts.
    Fondo(background, 30.0f / 255.0f);

    engine::Ref<engine::audio::AudioSource> campana = campanaPromocion;
    // The limit is in microseconds: a 2.5-second clip allows 2,500,000. Without a bell the wait is
    // skipped.
    const std::int64_t finCampana = Tope(campana ? campana->clip.length : 0);
    while (campana && campana->isPlaying() && engine::Time::timeUs() < finCampana) co_await engine::NextFrame{};
    if (musicaPromocion) musicaPromocion->Play();
    if (onStart) onStart();
    Fondo(background, 130.0f / 255.0f);
    if (aniDestello) aniDestello->SetTrigger("Aparecer");
    if (aniText) aniText->SetTrigger("Aparecer");
    if (aniSubText) aniSubText->SetTrigger("ApareceAbajo");

    co_await engine::WaitForSeconds(0.3f);
    if (sonidoExplosion) sonidoExplosion->Play();
    if (particleSystem1) {
        particleSystem1->Restart();
        particleSystem1->Play();
    }

    co_await engine::WaitForSeconds(1.0f);
    if (sonidoMonedas) sonidoMonedas->Play();
    engine::Ref<engine::fx::ParticleSystem> monedas = particleSystem2;
    if (monedas) monedas->Play();
    const std::int64_t finMonedas = Tope(monedas ? monedas->duration : 0);
    while (monedas && monedas->isEmitting() && engine::Time::timeUs() < finMonedas) co_await engine::NextFrame{};
    // The coin sound is cut when the particle wait ends, so it does not outlast the rain.
    if (sonidoMonedas) sonidoMonedas->Stop();

    co_await engine::WaitForSeconds(7.0f);
    Invoke("StopVideo", 0.5f);
    Mostrar(objectSalirPanel, true);
}

void WinAnimations::SalirPanel() {
    Mostrar(objectSalirPanel, false);
    gameObject()->SetActive(false);
    // Called last, so a callback that plays the overlay again is not undone by the hiding above.
    if (onFinish) onFinish();
}

void WinAnimations::CambiarSonidoMaster(float db) {
    (audioMixerMaster ? *audioMixerMaster : engine::audio::AudioMixer::Main()).SetFloat("master", db);
}

}  // namespace karuvel
