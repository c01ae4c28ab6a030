/*
 * Plays clips on an object's hierarchy. Play and SetBool queue clip names and SetTrigger raises a
 * flag; LateUpdate turns these into at most one running clip, then advances it by the scaled frame
 * time. Each advance goes through Sample, which poses the targets first and then fires the events
 * passed since the previous time. Event methods are outside code that may destroy the animator, so
 * its life is checked after they run.
 */
#include "platform/fx/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <memory>

namespace engine::fx {

Animator::Animator(const Animator& other)
    : Component(other), m_clips(other.m_clips), m_transitions(other.m_transitions) {}

// A clip with the same name is replaced. Sorting lets Sample fire events in time order and lets
// the latest key win in Pose; being stable, it keeps equal times in the order they were added.
void Animator::AddClip(AnimationClip clip) {
    std::erase_if(m_clips, [&](const AnimationClip& c) { return c.name == clip.name; });
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(clip.activeKeys.begin(), clip.activeKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    m_clips.push_back(std::move(clip));
}

void Animator::AddTriggerTransition(std::string trigger, std::string clip) {
    m_transitions.push_back({std::move(trigger), true, true, std::move(clip)});
}

void Animator::AddBoolTransition(std::string parameter, bool value, std::string clip) {
    m_transitions.push_back({std::move(parameter), false, value, std::move(clip)});
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
    for (const auto& clip : m_clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void Animator::Record(std::string event) { m_log.Add(Time::time(), std::move(event)); }

void Animator::SetTrigger(std::string_view name) {
    m_triggers[std::string(name)] = true;
    Record(fmt::format("trigger {}", name));
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = m_triggers.find(name);
    if (it != m_triggers.end()) it->second = false;
    Record(fmt::format("reset {}", name));
}

bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = m_triggers.find(name);
    return it != m_triggers.end() && it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = m_bools.find(name);
    // A parameter never set counts as false, so a first SetBool to false changes nothing and plays
    // nothing.
    bool changed = it == m_bools.end() ? value : it->second != value;
    m_bools[std::string(name)] = value;
    Record(fmt::format("bool {} {}", name, value));
    if (!changed) return;
    for (const auto& t : m_transitions)
        if (!t.isTrigger && t.parameter == name && t.value == value) m_pendingPlays.push_back(t.clip);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::Play(std::string_view state) {
    Record(fmt::format("play {}", state));
    m_pendingPlays.emplace_back(state);
}

// An unknown name still becomes the current state, and it stops whatever clip was running.
void Animator::Start(const std::string& state) {
    m_state = state;
    m_stateTime = 0;
    m_running = FindClip(state) != nullptr;
    m_justStarted = m_running;
    if (!m_running) LogDebug("animator {}: no clip named {}", name(), state);
}

void Animator::LateUpdate() {
    if (!m_pendingPlays.empty()) {
        // Only the newest request counts. It is copied because clear() destroys the queued string.
        std::string last = m_pendingPlays.back();
        m_pendingPlays.clear();
        Start(last);
    }
    // Runs after the queued plays, so a trigger overrides them. The first transition in order of
    // adding whose trigger is set takes it; other triggers stay set for a later LateUpdate.
    for (const auto& t : m_transitions) {
        if (!t.isTrigger || !IsTriggerSet(t.parameter)) continue;
        m_triggers[t.parameter] = false;
        Start(t.clip);
        break;
    }
    if (!m_running) return;
    const AnimationClip* clip = FindClip(m_state);
    if (!clip) {
        m_running = false;
        return;
    }
    // The first frame shows time 0 without adding the frame's delta. Passing -1 as the previous
    // time lets events at 0 through Sample's `e.time <= from` test.
    if (m_justStarted) {
        m_justStarted = false;
        Sample(*clip, -1, 0);
        if (m_running && clip->length <= 0 && !clip->loop) {
            m_running = false;
            Record(fmt::format("end {}", m_state));
        }
        return;
    }
    Advance(Time::deltaTime());
}

void Animator::Advance(float seconds) {
    const AnimationClip* clip = FindClip(m_state);
    if (!clip) return;
    std::weak_ptr<const void> alive = AliveToken();
    float from = m_stateTime;
    float to = from + seconds;
    // A length of 0 must not enter this loop, which would never end. With length 1, time 0.9 and a
    // step of 0.3, it samples 0.9 to 1, then -1 to 0.2, so events at both ends of the lap fire.
    if (clip->loop && clip->length > 0) {
        while (to >= clip->length) {
            Sample(*clip, from, clip->length);
            if (alive.expired() || !m_running) return;
            from = -1;  // the events at 0 fire again on each lap
            to -= clip->length;
        }
        Sample(*clip, from, to);
        m_stateTime = to;
        return;
    }
    bool ends = to >= clip->length;
    // Clamped so the last pose is exact however long the frame was; events later than the clip's
    // length do not fire.
    if (ends) to = clip->length;
    m_stateTime = to;
    std::string state = m_state;
    Sample(*clip, from, to);
    if (alive.expired()) return;
    // The end is recorded after the events of the final step, and only if they left this clip
    // current.
    if (ends && m_state == state && !m_justStarted) {
        m_running = false;
        Record(fmt::format("end {}", state));
    }
}

// Covers the times after `from` up to and including `to`, so consecutive steps neither repeat nor
// skip an event.
void Animator::Sample(const AnimationClip& clip, float from, float to) {
    Pose(clip, to);
    std::weak_ptr<const void> alive = AliveToken();
    std::string state = m_state;
    // A copy: an event may replace the clips.
    std::vector<AnimationClip::EventKey> events = clip.events;
    for (const auto& e : events) {
        if (e.time <= from || e.time > to) continue;
        FireEvent(e.function);
        // The token comes first, as the members cannot be read once the animator is gone.
        if (alive.expired() || m_state != state || m_justStarted) return;
    }
}

void Animator::Pose(const AnimationClip& clip, float at) {
    for (const auto& move : clip.moves) {
        GameObject* target = Target(move.path);
        if (!target) continue;
        // A track from 0.2 to 0.6 sampled at 0.3 gives 0.25. Before its start the target is held
        // at `from`; a track with no duration jumps to `to` at its start.
        float u = move.end <= move.start ? (at >= move.start ? 1.0f : 0.0f)
                                         : std::clamp((at - move.start) / (move.end - move.start), 0.0f, 1.0f);
        target->transform().localPosition = move.from + (move.to - move.from) * u;
    }
    // The latest key at or before `at` decides each target's flag.
    std::map<std::string, bool> flags;
    // Gathering the flags first means a step that passes several keys switches a target once, to
    // its final value. Targets with no key reached yet are left alone.
    for (const auto& key : clip.activeKeys)
        if (key.time <= at) flags[key.path] = key.active;
    for (const auto& [path, active] : flags) {
        GameObject* target = Target(path);
        if (target && target->activeSelf() != active) target->SetActive(active);
    }
}

void Animator::FireEvent(const std::string& function) {
    Record(fmt::format("event {}", function));
    // Receivers are collected before any is called, and held by Ref, because one method may
    // destroy another receiver.
    std::vector<Ref<Component>> receivers;
    for (Component* c : gameObject()->GetComponents<Component>())
        if (c->HasBinding(function)) receivers.emplace_back(c);
    if (receivers.empty()) {
        LogWarning("animator {}: animation event {} has no receiver", name(), function);
        return;
    }
    for (auto& ref : receivers)
        if (Component* c = ref.Get()) c->CallByName(function);
}

GameObject* Animator::Target(const std::string& path) const {
    if (path.empty()) return gameObject();
    GameObject* target = gameObject()->FindChild(path);
    if (!target) LogDebug("animator {}: no object {} to animate", name(), path);
    return target;
}

}  // namespace engine::fx
