#pragma once
// The two cues on the wheel button: a new wheel has arrived (a short repeated pulse, one at a time),
// and a wheel is ready (a level that stays on until the last ready wheel is opened).

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <string>

namespace engine {
namespace audio {
class AudioSource;
}
namespace fx {
class Animator;
}
}  // namespace engine

namespace karuvel {

class EventosLuckyWheel : public engine::Component {
public:
    engine::Ref<engine::fx::Animator> btnLuckyWheelAni;
    engine::Ref<engine::audio::AudioSource> audioBtnSource;
    engine::audio::AudioClip nuevaRuletaClip;
    engine::audio::AudioClip completadaRuletaClip;
    bool estadoAnimacionNuevaRuleta{false};

    void NuevaRuleta();
    void CompletadaRuleta();
    void PararAnimacionCompletadaRuleta();
    // Sets the trigger `key` `repeticiones` times, `tiempo` seconds apart, then runs `accionFinal`.
    engine::Routine RepetirAnimacion(engine::Ref<engine::fx::Animator> animator, std::string key, int repeticiones,
                                     float tiempo, std::function<void()> accionFinal);
};

}  // namespace karuvel
