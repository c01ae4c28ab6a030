/*
 * Computes a UI rectangle from its anchors, pivot and sizeDelta, and converts between that
 * rectangle and world space. Nothing is cached: each size is worked out from the parent's, up the
 * hierarchy until a root canvas or an object with no laid-out ancestor ends the walk. Placement is
 * read from and written to the Transform's localPosition, so changing anchors or pivot alters what
 * anchoredPosition returns without moving the object's pivot point.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine::ui {

namespace {

struct ParentLayout {
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
};

// What an object is laid out in: the nearest ancestor's rectangle, or a canvas without one (its
// screen size, centred), or the screen at the reference scale for an object outside any canvas.
ParentLayout LayoutOfParent(const GameObject* object) {
    for (const GameObject* p = object ? object->parent() : nullptr; p; p = p->parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) return {rt->size(), rt->pivot};
        // Only the size is given, so the pivot keeps its default, the centre.
        if (auto* canvas = p->GetComponent<Canvas>()) return {canvas->size()};
    }
    return {Canvas::ScreenCanvasSize()};
}

}  // namespace

Vector2 RectTransform::ParentSize() const { return LayoutOfParent(gameObject()).size; }

Vector2 RectTransform::size() const {
    // A root canvas takes its size from the screen; its own anchors and sizeDelta are ignored.
    if (const Canvas* canvas = gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->size();
    Vector2 parent = ParentSize();
    // With a parent 800 wide, anchors 0 to 1 and a sizeDelta of -40, the width is 800 * 1 - 40 =
    // 760.
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 wanted) {
    Vector2 parent = ParentSize();
    sizeDelta = {wanted.x - parent.x * (anchorMax.x - anchorMin.x), wanted.y - parent.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    // Has to come after the anchors are set, since the conversion to localPosition reads them.
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    ParentLayout parent = LayoutOfParent(gameObject());
    // With anchors apart, the pivot picks the point between them. For a parent 800 wide with a
    // centred pivot, both anchors at 0 give (0 - 0.5) * 800 = -400, the parent's left edge.
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {(ax - parent.pivot.x) * parent.size.x, (ay - parent.pivot.y) * parent.size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 ref = AnchorReference();
    const Vector3& local = transform().localPosition;
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 ref = AnchorReference();
    // A reference, so the writes below move the object; z is left alone.
    Vector3& local = transform().localPosition;
    local.x = position.x + ref.x;
    local.y = position.y + ref.y;
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    auto world = [&](float x, float y) {
        Vector3 p = t.TransformPoint({x, y, 0});
        return Vector2{p.x, p.y};
    };
    return {world(r.x, r.y), world(r.x, r.yMax()), world(r.xMax(), r.yMax()), world(r.xMax(), r.y)};
}

Rect RectTransform::WorldRect() const {
    auto corners = WorldCorners();
    // Starts from a real corner, and all four are compared because rotation can make any of them
    // the extreme one.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vector2 RectTransform::WorldCenter() const {
    Rect r = rect();
    // The rectangle's middle, which differs from the transform's position when the pivot is off
    // centre.
    Vector3 p = transform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    return {p.x, p.y};
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;  // a collapsed object covers nothing
    Vector3 local = t.InverseTransformPoint({point.x, point.y, 0});
    return rect().Contains({local.x, local.y});
}

}  // namespace engine::ui
