#pragma once
// Shakes the object it sits on (the camera). ShakeOnce adds a shake of `magnitude` and `roughness`
// (how fast it jitters) that fades in over fadeIn and out over fadeOut seconds of scaled time; shakes
// running at once add up. Each LateUpdate the object is placed at its rest position plus the
// current offset; when the last shake ends it is back at rest. Instance() is the shake most recently
// enabled, as the game reaches it. Log(): "shake M R IN OUT", "shake end".

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"
#include "platform/fx/EffectLog.h"

#include <cstdint>
#include <vector>

namespace engine::fx {

class CameraShake : public Component {
public:
    static CameraShake* Instance();

    Vector3 positionInfluence{0.15f, 0.15f, 0.15f};

    CameraShake() = default;
    // A copy (Instantiate) takes the influence only.
    CameraShake(const CameraShake& other) : Component(other), positionInfluence(other.positionInfluence) {}

    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    bool IsShaking() const { return !m_shakes.empty(); }
    // The offset from rest as of now.
    Vector3 CurrentOffset() const;

    const EffectLog& Log() const { return m_log; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Shake {
        float magnitude;
        float roughness;
        float fadeIn;
        float fadeOut;
        std::int64_t startUs;
        float seed;
    };
    static float Envelope(const Shake& s, float t);

    std::vector<Shake> m_shakes;
    Vector3 m_rest{};
    int m_count{0};
    EffectLog m_log;
};

}  // namespace engine::fx
