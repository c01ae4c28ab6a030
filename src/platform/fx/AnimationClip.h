#pragma once
// A timed animation defined by scene code: over `length` seconds it moves objects, shows or hides
// them, and fires animation events (methods called by name on the animator's object). Targets are
// paths from the animator's object ("" is the object itself, "Panel/Title" a descendant).
//
//     engine::fx::AnimationClip clip("apareceDer", 0.5f);
//     clip.Move("", {1080, 0, 0}, {0, 0, 0}, 0.0f, 0.5f);   // local position, linear
//     clip.SetActive("Brillo", true, 0.25f);
//     clip.AddEvent(0.5f, "FinAnimacion");

#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

namespace engine::fx {

class AnimationClip {
public:
    struct MoveTrack {
        std::string path;
        Vector3 from;
        Vector3 to;
        float start{0};
        float end{0};
    };
    struct ActiveKey {
        std::string path;
        bool active{true};
        float time{0};
    };
    struct EventKey {
        float time{0};
        std::string function;
    };

    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false)
        : name(std::move(name)), length(length), loop(loop) {}

    AnimationClip& Move(std::string path, Vector3 from, Vector3 to, float start, float end);
    AnimationClip& SetActive(std::string path, bool active, float time);
    AnimationClip& AddEvent(float time, std::string function);

    std::string name;
    float length{0};
    bool loop{false};
    std::vector<MoveTrack> moves;
    std::vector<ActiveKey> activeKeys;
    std::vector<EventKey> events;
};

}  // namespace engine::fx
