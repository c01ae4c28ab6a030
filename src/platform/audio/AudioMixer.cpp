/*
 * Keeps a fixed set of named levels: the constructor decides which names exist, and later calls
 * only read or change their values. Successful changes are also logged with the unscaled time.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine::audio {

AudioMixer::AudioMixer() : AudioMixer({"master", "juegoPrincipal", "juegoDoblado", "sfx"}) {}

AudioMixer::AudioMixer(const std::vector<std::string>& exposedParameters) {
    for (const auto& name : exposedParameters) m_levels[name] = 0;
}

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = m_levels.find(name);
    if (it == m_levels.end()) {
        LogWarning("audio mixer: no exposed parameter {}", name);
        return false;
    }
    it->second = decibels;
    m_log.Add(Time::unscaledTime(), fmt::format("{} {}", name, decibels));
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = m_levels.find(name);
    if (it == m_levels.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::Level(std::string_view name) const {
    // GetFloat leaves its output untouched for an unknown name, so this initial 0 becomes the
    // result.
    float level = 0;
    GetFloat(name, level);
    return level;
}

void AudioMixer::Reset() {
    // Only the values are zeroed; the names must stay, or SetFloat would refuse them afterwards.
    for (auto& [name, level] : m_levels) level = 0;
    m_log.Clear();
}

}  // namespace engine::audio
