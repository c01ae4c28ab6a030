#pragma once
// A particle burst with no particles to draw: it knows when it emits and when its last particles die.
// Play starts emitting for `duration` seconds of scaled time (for ever when it loops); particles live
// `startLifetime` seconds more, and the system is playing until then. Play on a playing system
// continues it; Restart starts it again from the beginning. Stop ends the emission (the particles
// already out fade over their lifetime); Clear removes them. Play, Stop and Clear apply to the
// particle systems below it too, unless told otherwise. Deactivating the object stops and clears it.
// Log(): "play", "stop", "clear", "restart".

#include "platform/engine/GameObject.h"
#include "platform/fx/EffectLog.h"

#include <cstdint>

namespace engine::fx {

class ParticleSystem : public Component {
public:
    float duration{1};       // seconds of emission
    float startLifetime{1};  // seconds a particle lives
    bool loop{false};
    bool playOnAwake{false};

    ParticleSystem() = default;
    // A copy (Instantiate) takes the settings; it is not playing and its log is empty.
    ParticleSystem(const ParticleSystem& other);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // From the beginning: clear, then play from time 0.
    void Restart(bool withChildren = true);

    bool isEmitting() const;
    bool isPlaying() const;
    bool isStopped() const { return !isPlaying(); }
    // Particles are out (playing, or stopped with particles still living).
    bool IsAlive() const;
    // Seconds since the current play began (0 when not playing).
    float time() const;

    const EffectLog& Log() const { return m_log; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    void PlayOne();
    void StopOne();
    void ClearOne();
    std::int64_t ElapsedUs() const;

    bool m_playing{false};
    bool m_particles{false};  // particles may be out (not cleared)
    std::int64_t m_startUs{0};
    std::int64_t m_emissionEndUs{0};  // when Stop ended the emission
    bool m_stopped{false};
    EffectLog m_log;
};

}  // namespace engine::fx
