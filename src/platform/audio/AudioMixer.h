#pragma once
// The audio mixer: named volume parameters in decibels. Like the engine's mixer asset, one instance
// (Main) is shared by every scene and keeps its values across scene loads. Only exposed parameters
// can be set: the game's are "master", "juegoPrincipal", "juegoDoblado" and "sfx", each 0 dB at start.

#include "platform/fx/EffectLog.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioMixer {
public:
    // A mixer exposing the game's four parameters at 0 dB.
    AudioMixer();
    explicit AudioMixer(const std::vector<std::string>& exposedParameters);

    static AudioMixer& Main();

    // False, logged, for a parameter the mixer does not expose.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;
    // The level for drawing and tests; 0 for an unknown name.
    float Level(std::string_view name) const;
    // Back to 0 dB everywhere, log cleared (tests).
    void Reset();

    const fx::EffectLog& Log() const { return m_log; }

private:
    std::map<std::string, float, std::less<>> m_levels;
    fx::EffectLog m_log;
};

}  // namespace engine::audio
