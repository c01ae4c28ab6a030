#pragma once
// The machine's sound cues on sources the scene may leave unwired: each does nothing without a source.

#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"

namespace karuvel::sonidos {

inline void Sonar(const engine::Ref<engine::audio::AudioSource>& fuente) {
    if (fuente) fuente->Play();
}

inline void SonarEn(const engine::Ref<engine::audio::AudioSource>& fuente, float segundos) {
    if (fuente) fuente->PlayDelayed(segundos);
}

inline void Callar(const engine::Ref<engine::audio::AudioSource>& fuente) {
    if (fuente) fuente->Stop();
}

}  // namespace karuvel::sonidos
