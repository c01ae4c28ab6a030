/*
 * Simulates playback by comparing the unscaled clock with each voice's start and declared length,
 * so no update step is needed. One main voice is replaced by Play and PlayDelayed, while one-shots
 * gather in a list beside it. The play calls pass through CanPlay before they change a voice, so a
 * refused call leaves the current sound alone.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine::audio {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      outputGroup(other.outputGroup),
      m_mute(other.m_mute) {}

std::int64_t AudioSource::NowUs() { return Time::unscaledTimeUs(); }

// A pending voice counts too, because only the end is tested: a 2 s clip delayed by 3 s at time 10
// starts at 13 and sounds until 15.
bool AudioSource::IsSounding(const Voice& v, std::int64_t nowUs) {
    if (v.loop) return true;
    return nowUs < v.startUs + SecondsToUs(v.clip.length);
}

void AudioSource::Record(std::string event) { m_log.Add(static_cast<double>(NowUs()) / 1e6, std::move(event)); }

bool AudioSource::CanPlay(const AudioClip& what) {
    if (isActiveAndEnabled()) return true;
    LogWarning("audio: {} cannot play {}: the source is not active", name(), what.name);
    Record("refused " + what.name);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay(clip)) return;
    Record("play " + clip.name);
    // Playing an unnamed clip still ends the previous main voice, since the flag turns false.
    m_hasMain = clip.IsSet();
    m_main = {clip, NowUs(), loop};
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!CanPlay(clip)) return;
    Record(fmt::format("play delayed {} {}", clip.name, delaySeconds));
    m_hasMain = clip.IsSet();
    // A negative delay is treated as zero, so the start never lies in the past.
    m_main = {clip, NowUs() + SecondsToUs(std::max(delaySeconds, 0.0f)), loop};
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!CanPlay(oneShot)) return;
    Record("one shot " + oneShot.name);
    if (!oneShot.IsSet()) return;
    std::int64_t now = NowUs();
    // Finished one-shots are dropped whenever a new one is added, which keeps the list from
    // growing with every sound played.
    std::erase_if(m_oneShots, [now](const Voice& v) { return !IsSounding(v, now); });
    m_oneShots.push_back({oneShot, now, false});
}

void AudioSource::Stop() {
    Record("stop");
    m_hasMain = false;
    m_oneShots.clear();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    Record(fmt::format("mute {}", mute));
}

bool AudioSource::isPlaying() const {
    std::int64_t now = NowUs();
    if (m_hasMain && IsSounding(m_main, now)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [now](const Voice& v) { return IsSounding(v, now); });
}

std::string AudioSource::playingClip() const {
    return m_hasMain && IsSounding(m_main, NowUs()) ? m_main.clip.name : std::string();
}

float AudioSource::time() const {
    if (!m_hasMain) return 0;
    std::int64_t now = NowUs();
    if (now < m_main.startUs || !IsSounding(m_main, now)) return 0;
    std::int64_t into = now - m_main.startUs;
    // A looping voice reports its place within the current pass: 5 s into a 2 s clip gives 1 s.
    // The length check keeps a zero length out of the modulo.
    if (m_main.loop && m_main.clip.length > 0) into %= SecondsToUs(m_main.clip.length);
    return static_cast<float>(into) / 1e6f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // The check keeps a source that has already finished from logging a "stop".
    if (isPlaying()) Stop();
}

}  // namespace engine::audio
