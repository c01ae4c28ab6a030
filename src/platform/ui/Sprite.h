#pragma once
// A picture of the game. There is no original artwork: a sprite is a named placeholder drawn as a
// coloured box with its label. An empty name means "no sprite".

#include "platform/ui/Color.h"

#include <string>

namespace engine::ui {

struct Sprite {
    std::string name;
    Color color{kWhite};
    std::string label;  // drawn on the box; the name when empty

    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine::ui
