/*
 * Works out emission and particle life by comparing stored start and stop times with the game
 * clock, so no per-frame update is needed. Play, Stop, Clear and Restart go through ForEach to the
 * per-object steps, which set the flags and times that the queries read. Enabling and disabling
 * run those steps on this object alone.
 */
#include "platform/fx/ParticleSystem.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine::fx {

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      startLifetime(other.startLifetime),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {}

std::int64_t ParticleSystem::ElapsedUs() const { return Time::timeUs() - m_startUs; }

bool ParticleSystem::isEmitting() const {
    return m_playing && !m_stopped && (loop || ElapsedUs() < SecondsToUs(duration));
}

// With duration 1 and startLifetime 1, emission ends at 1 s but this stays true until 2 s; a stop
// makes it false at once.
bool ParticleSystem::isPlaying() const {
    return m_playing && !m_stopped && (loop || ElapsedUs() < SecondsToUs(duration + startLifetime));
}

bool ParticleSystem::IsAlive() const {
    if (!m_particles) return false;
    if (isPlaying()) return true;
    // After a stop the lifetime counts from the recorded end: stopped at 0.4 s with a 1 s
    // lifetime, particles last until 1.4 s.
    std::int64_t emissionEnd = m_stopped ? m_emissionEndUs : m_startUs + SecondsToUs(duration);
    return Time::timeUs() < emissionEnd + SecondsToUs(startLifetime);
}

float ParticleSystem::time() const { return isPlaying() ? static_cast<float>(ElapsedUs()) / 1e6f : 0.0f; }

void ParticleSystem::PlayOne() {
    m_log.Add(Time::time(), "play");
    if (isPlaying()) return;
    m_playing = true;
    m_stopped = false;
    m_particles = true;
    m_startUs = Time::timeUs();
}

void ParticleSystem::StopOne() {
    m_log.Add(Time::time(), "stop");
    if (m_playing && !m_stopped) {
        std::int64_t naturalEnd = m_startUs + SecondsToUs(duration);
        // A stop that comes after emission ran out must not lengthen the particles' life, so the
        // earlier time wins.
        m_emissionEndUs = loop ? Time::timeUs() : std::min(Time::timeUs(), naturalEnd);
    }
    m_stopped = true;
    m_playing = false;
}

void ParticleSystem::ClearOne() {
    m_log.Add(Time::time(), "clear");
    m_particles = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlayOne(); });
}
void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.StopOne(); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.ClearOne(); });
}

void ParticleSystem::Restart(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.m_log.Add(Time::time(), "restart");
        p.m_playing = false;
        p.m_stopped = false;
        p.m_particles = false;
        // The flags must be reset first, or PlayOne would find a running system and keep its old
        // start time.
        p.PlayOne();
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    if (!m_playing && !m_particles) return;
    StopOne();
    ClearOne();
}

}  // namespace engine::fx
