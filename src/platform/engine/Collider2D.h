#pragma once
// A minimal 2D collider for trigger contacts: a circle or a box (in the object's local space, moved,
// rotated and scaled with it). After each fixed step the runtime sweeps every pair of active
// colliders (at least one a trigger) over the motion of that tick, so a fast-turning part reports
// every collider it crossed, in the order crossed, not only the overlap at the end of the tick.
// OnTriggerEnter2D / OnTriggerExit2D reach every component of both objects.

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Collider2D : public Component {
public:
    enum class Shape { Circle, Box };

    Shape shape{Shape::Circle};
    Vector2 offset{};
    float radius{0.5f};        // circle
    Vector2 size{1.0f, 1.0f};  // box
    bool isTrigger{true};

    void SetCircle(float r, Vector2 centre = {}) {
        shape = Shape::Circle;
        radius = r;
        offset = centre;
    }
    void SetBox(Vector2 extent, Vector2 centre = {}) {
        shape = Shape::Box;
        size = extent;
        offset = centre;
    }

    // Whether the two colliders overlap now.
    bool Overlaps(const Collider2D& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Runtime;
    // World pose at the end of the previous fixed step (for the sweep).
    Vector2 m_prevPosition{};
    float m_prevRotation{0};
    bool m_hasPrev{false};
};

}  // namespace engine
