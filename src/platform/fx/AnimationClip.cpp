/*
 * Fills a clip's lists, returning the clip from each call so that calls chain. Keys and events may
 * come in any order, because Animator::AddClip sorts its own copy by time.
 */
#include "platform/fx/AnimationClip.h"

namespace engine::fx {

AnimationClip& AnimationClip::Move(std::string path, Vector3 from, Vector3 to, float start, float end) {
    moves.push_back({std::move(path), from, to, start, end});
    return *this;
}

AnimationClip& AnimationClip::SetActive(std::string path, bool active, float time) {
    activeKeys.push_back({std::move(path), active, time});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
    events.push_back({time, std::move(function)});
    return *this;
}

}  // namespace engine::fx
