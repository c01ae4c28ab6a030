#pragma once
// A sound source. Sounds are placeholders: playing a clip means "busy for the clip's declared length"
// of unscaled game time (sound does not follow the time scale), which is what isPlaying reports.
//
// - Play plays `clip` from its start; PlayDelayed(d) plays it d seconds from now. Either replaces what
//   the source was playing and any delayed play still pending; isPlaying is true from the call on
//   (a pending delayed play counts, as in the engine we mirror).
// - PlayOneShot plays a clip over whatever plays, without touching `clip`; it counts for isPlaying.
// - Stop ends everything, pending plays included. A looping play lasts until Stop.
// - mute silences without stopping; volume is kept for the presenter.
// - A source that is not active and enabled does not play (logged), and deactivating it stops it.
// Log(): "play NAME", "play delayed NAME D", "one shot NAME", "stop", "mute true|false", "refused NAME".

#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/fx/EffectLog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume{1};
    bool loop{false};
    bool playOnAwake{false};
    std::string outputGroup{"sfx"};  // the mixer parameter that governs it

    AudioSource() = default;
    // A copy (Instantiate) takes the settings and the mute flag; it plays nothing and its log is empty.
    AudioSource(const AudioSource& other);

    void Play();
    void PlayDelayed(float delaySeconds);
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    void Stop();

    bool mute() const { return m_mute; }
    void SetMute(bool mute);

    bool isPlaying() const;
    // The clip of the main voice (the last Play or PlayDelayed), while it is playing or pending.
    std::string playingClip() const;
    // Seconds into the main voice; 0 while pending or stopped.
    float time() const;

    const fx::EffectLog& Log() const { return m_log; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioClip clip;
        std::int64_t startUs{0};
        bool loop{false};
    };
    static std::int64_t NowUs();
    static bool IsSounding(const Voice& v, std::int64_t nowUs);  // started or pending, not finished
    bool CanPlay(const AudioClip& what);
    void Record(std::string event);

    bool m_mute{false};
    bool m_hasMain{false};
    Voice m_main;
    std::vector<Voice> m_oneShots;
    fx::EffectLog m_log;
};

}  // namespace engine::audio
