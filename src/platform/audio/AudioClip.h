#pragma once
// A sound of the game. There are no original sounds: a clip is a named placeholder with a declared
// length, which is all a source needs to know how long it plays. An empty name means "no clip".

#include <string>

namespace engine::audio {

struct AudioClip {
    std::string name;
    double length{0};  // seconds

    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine::audio
