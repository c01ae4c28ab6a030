#pragma once
// An axis-aligned rectangle: its lower-left corner and its size (y grows upwards).

#include "platform/engine/Vector3.h"

namespace engine::ui {

struct Rect {
    float x{0};
    float y{0};
    float width{0};
    float height{0};

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
