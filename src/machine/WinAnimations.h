#pragma once
// The won-promotion overlay: a full-screen panel that rings a bell, dims the machine, plays music,
// flashes the title, shows the promotion's text, fires its particles and, once the coins have rained,
// offers its close control. Its own object is hidden while idle.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
class AudioMixer;
}  // namespace audio
namespace fx {
class Animator;
class ParticleSystem;
}  // namespace fx
namespace ui {
class InputField;
}
}  // namespace engine

namespace karuvel {

class WinAnimations : public engine::Component {
public:
    WinAnimations();

    engine::Ref<engine::GameObject> textWin, subTextWin, destello, background, objectSalirPanel, blockBackground;
    engine::Ref<engine::ui::InputField> subText;  // the promotion's text, inside subTextWin
    engine::Ref<engine::audio::AudioSource> campanaPromocion, sonidoMonedas, sonidoExplosion, musicaPromocion;
    engine::audio::AudioMixer* audioMixerMaster{nullptr};                // the shared mixer unless the scene sets one
    engine::Ref<engine::fx::Animator> aniText, aniSubText, aniDestello;  // taken from their objects
    engine::Ref<engine::fx::ParticleSystem> particleSystem1, particleSystem2;
    std::function<void()> onFinish;  // run when the overlay closes
    std::function<void()> onStart;   // run when the music starts

    // Shows the overlay with `subText`; without a text it keeps the current one.
    void Play(const std::string& subText);
    void Play();
    void SalirPanel();
    void CambiarSonidoMaster(float db);
    void StopVideo() {}
    void StartVideo() {}

protected:
    void Awake() override;

private:
    engine::Routine Secuencia(float delay);
    engine::Routine m_secuencia;
};

}  // namespace karuvel
