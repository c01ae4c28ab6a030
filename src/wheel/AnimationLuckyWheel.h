#pragma once
// The wheel's effects: the result of a stopped wheel (a win with its texts, header blink, bursts and
// sound, or a loss with its sound), the lights round the wheel, the wheel panel's show and hide
// triggers, and the reset when the result is dismissed.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "wheel/Item.h"

#include <vector>

namespace engine {
class GameObject;
namespace audio {
class AudioSource;
}
namespace fx {
class Animator;
}
}  // namespace engine

namespace karuvel {

class HeaderLuckyWheel;
class ManageLuckyWheel;
class SpinWheel;

class AnimationLuckyWheel : public engine::Component {
public:
    static constexpr int kTipoPerdida = 3;

    engine::Ref<HeaderLuckyWheel> headerLuckyWheel;
    engine::Ref<engine::fx::Animator> winAnimation;  // child 0 the title label, child 1 the prize label
    engine::Ref<ManageLuckyWheel> manageLuckyWheel;
    engine::Ref<engine::audio::AudioSource> itemAudioSource;
    engine::audio::AudioClip itemAudioClip;
    engine::Ref<engine::audio::AudioSource> winAudio;
    engine::Ref<engine::audio::AudioSource> loseAudio;
    std::vector<engine::Ref<engine::GameObject>> luces;
    engine::Ref<engine::GameObject> particleSystem;  // the template of one burst
    engine::Ref<engine::audio::AudioSource> explotionParticleAudioSource;
    engine::audio::AudioClip explotionClip;
    engine::Ref<engine::audio::AudioSource> transitionTitle;
    engine::Ref<engine::fx::Animator> panelLuckyWheelAnimation;
    engine::Ref<SpinWheel> spinWheel;

    void StartFinishAnimation(Item item);
    void DisableText();
    void ShowLuckyWheel();
    void HideLuckyWheel();

protected:
    void Start() override;

private:
    engine::Routine Luces();
    engine::Routine ParpadeoCabecera();
    engine::Routine Explosiones();
    engine::Routine Explosion(engine::GameObject* copia);
    engine::Routine SonidoTransicion();
    void RefrescarSaldo();
};

}  // namespace karuvel
