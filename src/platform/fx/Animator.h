#pragma once
// An animator: triggers and booleans that scene content answers, and optional clips (AnimationClip)
// that the scene defines and links to them. With no clip linked, a trigger or a boolean only changes
// the parameters and the log, which is all the game's code relies on.
//
// - SetTrigger sets a trigger; it stays set until a transition takes it (AddTriggerTransition) or
//   ResetTrigger clears it. SetBool plays the clip linked to the new value when the value changes.
//   Play(state) plays a clip by name.
// - Changes are taken up in the animator's LateUpdate (after the frame's Update and routines): the
//   new clip starts there at time 0, applies its pose at 0 and fires its events at 0; it then advances
//   by the scaled frame time each LateUpdate. A clip that does not loop holds its last pose.
// - Animation events call methods by name on every component of the animator's object that binds
//   the name (Component::Bind); a name nobody binds is logged.
// - The state is kept while the object is inactive; an inactive animator does not advance.
// Every call and happening is in Log(): "trigger X", "reset X", "bool X true", "play X", "event X",
// "end X".

#include "platform/engine/GameObject.h"
#include "platform/fx/AnimationClip.h"
#include "platform/fx/EffectLog.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::fx {

class Animator : public Component {
public:
    Animator() = default;
    // A copy (Instantiate) takes the clips and transitions and starts afresh: no parameters, no clip
    // playing, an empty log.
    Animator(const Animator& other);

    // --- scene setup --------------------------------------------------------------------------------
    void AddClip(AnimationClip clip);
    void AddTriggerTransition(std::string trigger, std::string clip);
    void AddBoolTransition(std::string parameter, bool value, std::string clip);
    const AnimationClip* FindClip(std::string_view name) const;

    // --- parameters ---------------------------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false when never set
    void Play(std::string_view state);

    // --- state --------------------------------------------------------------------------------------
    // The clip playing or last played; empty before any.
    const std::string& currentState() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // A clip is running (started and, unless it loops, not at its end yet).
    bool isPlayingClip() const { return m_running; }

    const EffectLog& Log() const { return m_log; }

protected:
    void LateUpdate() override;

private:
    struct Transition {
        std::string parameter;
        bool isTrigger{true};
        bool value{true};
        std::string clip;
    };

    void Record(std::string event);
    void Start(const std::string& state);
    void Advance(float seconds);
    void Sample(const AnimationClip& clip, float from, float to);
    void Pose(const AnimationClip& clip, float at);
    void FireEvent(const std::string& function);
    GameObject* Target(const std::string& path) const;

    std::vector<AnimationClip> m_clips;
    std::vector<Transition> m_transitions;
    std::map<std::string, bool, std::less<>> m_triggers;
    std::map<std::string, bool, std::less<>> m_bools;
    std::vector<std::string> m_pendingPlays;  // taken up at the next LateUpdate
    std::string m_state;
    float m_stateTime{0};
    bool m_running{false};
    bool m_justStarted{false};
    EffectLog m_log;
};

}  // namespace engine::fx
