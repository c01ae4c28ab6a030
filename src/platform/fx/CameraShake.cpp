/*
 * Moves an object around a remembered rest position by summing fading sine waves, one set per
 * running shake. ShakeOnce stores the rest position and the shake's start time; LateUpdate drops
 * finished shakes and places the object from rest, so offsets do not build up.
 */
#include "platform/fx/CameraShake.h"

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::fx {

namespace {

Ref<CameraShake>& Current() {
    static Ref<CameraShake> current;
    return current;
}

constexpr float kTwoPi = 6.2831853f;

}  // namespace

CameraShake* CameraShake::Instance() { return Current().Get(); }

void CameraShake::OnEnable() { Current() = this; }

void CameraShake::OnDisable() {
    if (!m_shakes.empty()) {
        m_shakes.clear();
        transform().localPosition = m_rest;
    }
    // Only the current instance clears the slot: if B was enabled after A, disabling A leaves B in
    // place.
    if (Current().Get() == this) Current() = nullptr;
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    m_log.Add(Time::time(), fmt::format("shake {} {} {} {}", magnitude, roughness, fadeInTime, fadeOutTime));
    // Taken only when nothing is shaking, since otherwise the position already includes an offset.
    if (m_shakes.empty()) m_rest = transform().localPosition;
    m_shakes.push_back({magnitude, roughness, std::max(fadeInTime, 0.0f), std::max(fadeOutTime, 0.0f), Time::timeUs(),
                        static_cast<float>(m_count++) * 1.7f});
}

// Rises from 0 to 1, then falls back to 0. With fades of 0.5 and 1, t = 0.25 and t = 1 both give
// 0.5. A fade of 0 is passed over before its division.
float CameraShake::Envelope(const Shake& s, float t) {
    if (t < 0) return 0;
    if (t < s.fadeIn) return t / s.fadeIn;
    float out = t - s.fadeIn;
    if (out >= s.fadeOut) return 0;
    return 1 - out / s.fadeOut;
}

Vector3 CameraShake::CurrentOffset() const {
    Vector3 offset{};
    for (const Shake& s : m_shakes) {
        float t = static_cast<float>(Time::timeUs() - s.startUs) / 1e6f;
        float amplitude = s.magnitude * Envelope(s, t);
        float phase = t * s.roughness * kTwoPi;
        offset.x += amplitude * std::sin(phase + s.seed) * positionInfluence.x;
        // Different rates and phase shifts keep the axes from moving in step; the seed does the
        // same for overlapping shakes.
        offset.y += amplitude * std::sin(phase * 1.31f + s.seed + 2.1f) * positionInfluence.y;
        offset.z += amplitude * std::sin(phase * 0.77f + s.seed + 4.2f) * positionInfluence.z;
    }
    return offset;
}

void CameraShake::LateUpdate() {
    if (m_shakes.empty()) return;
    std::erase_if(m_shakes, [](const Shake& s) {
        float t = static_cast<float>(Time::timeUs() - s.startUs) / 1e6f;
        return t >= s.fadeIn + s.fadeOut;
    });
    if (m_shakes.empty()) {
        transform().localPosition = m_rest;
        m_log.Add(Time::time(), "shake end");
        return;
    }
    transform().localPosition = m_rest + CurrentOffset();
}

}  // namespace engine::fx
