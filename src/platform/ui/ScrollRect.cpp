/*
 * Converts between the content's placement and a 0 to 1 scroll position. No position is stored:
 * GetBounds measures both rectangles in the viewport's space, and reads and writes alike work from
 * that measurement. The setters and ScrollBy end in SetAxis, which moves the content's transform
 * and then notifies listeners.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

// Content and viewport in the viewport's own space.
bool ScrollRect::GetBounds(Bounds& out) const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    Rect v = view->rect();
    // Infinite starting values let the first corner replace them.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vector2& corner : c->WorldCorners()) {
        Vector3 local = view->transform().InverseTransformPoint({corner.x, corner.y, 0});
        minX = std::min(minX, local.x);
        maxX = std::max(maxX, local.x);
        minY = std::min(minY, local.y);
        maxY = std::max(maxY, local.y);
    }
    out = {{v.x, v.y}, {v.width, v.height}, {minX, minY}, {maxX - minX, maxY - minY}};
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds b{};
    if (!GetBounds(b)) return {0, 0};
    float pos[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = b.contentSize[axis] - b.viewSize[axis];
        // With a viewport 100 high starting at 0 and content 300 high starting at -50, 200 is
        // hidden and the position is (0 + 50) / 200 = 0.25.
        if (hidden > 0) pos[axis] = (b.viewMin[axis] - b.contentMin[axis]) / hidden;
    }
    return {pos[0], pos[1]};
}

void ScrollRect::SetAxis(int axis, float position) {
    Bounds b{};
    if (!GetBounds(b)) return;
    float hidden = b.contentSize[axis] - b.viewSize[axis];
    if (hidden <= 0) return;
    float wantedMin = b.viewMin[axis] - std::clamp(position, 0.0f, 1.0f) * hidden;
    float delta = wantedMin - b.contentMin[axis];
    // A negligible shift neither moves the content nor fires the event.
    if (std::abs(delta) < 1e-4f) return;
    // The shift is measured in the viewport's space: take it to the content's parent space.
    RectTransform* view = View();
    RectTransform* c = content.Get();
    Vector3 from = view->transform().TransformPoint({0, 0, 0});
    Vector3 to = view->transform().TransformPoint({axis == 0 ? delta : 0, axis == 1 ? delta : 0, 0});
    // Subtracting the two points cancels the viewport's translation and keeps its rotation and
    // scale.
    Vector3 worldShift = to - from;
    Vector3 world = c->transform().position() + worldShift;
    c->transform().SetPosition(world);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Each axis that moves fires its own event, so the first may report the old y.
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

void ScrollRect::ScrollBy(Vector2 delta) {
    Bounds b{};
    if (!GetBounds(b)) return;
    Vector2 now = normalizedPosition();
    float hiddenX = b.contentSize[0] - b.viewSize[0];
    float hiddenY = b.contentSize[1] - b.viewSize[1];
    // Dragging the content right shows more of its left side: the position falls.
    if (horizontal && hiddenX > 0) SetAxis(0, now.x - delta.x / hiddenX);
    if (vertical && hiddenY > 0) SetAxis(1, now.y - delta.y / hiddenY);
}

}  // namespace engine::ui
