#pragma once
// A scroll view: `content` moves inside `viewport` (the scroll view's own rectangle when not wired).
// The normalized position on each axis is 0 at the content's left/bottom edge and 1 at its
// right/top edge, measured from the content's actual placement; setting it moves the content and
// fires onValueChanged. An axis whose content fits in the viewport reads 0 and does not move.

#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal{true};
    bool vertical{true};
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    // Moves the content by a distance in viewport units (a drag or a wheel turn), within its bounds.
    void ScrollBy(Vector2 delta);

private:
    struct Bounds {
        float viewMin[2];
        float viewSize[2];
        float contentMin[2];
        float contentSize[2];
    };
    bool GetBounds(Bounds& out) const;
    void SetAxis(int axis, float position);
    RectTransform* View() const;
};

}  // namespace engine::ui
