#pragma once
// The rectangle of a UI object inside its parent's, for layout, hit tests and slides.
//
// The model is the engine's anchored rectangle, kept small:
// - anchorMin/anchorMax are points of the parent's rectangle (0..1 each way). Equal anchors (the
//   default, the parent's centre) give a fixed-size rectangle of sizeDelta; anchors apart stretch it,
//   sizeDelta then being added to the anchored span (so (0,0)-(1,1) with sizeDelta 0 fills the parent).
// - pivot (0..1 of the rectangle) is the point the object's transform places.
// - The object's Transform stays the truth for placement: localPosition is the pivot relative to the
//   parent's pivot, as everywhere else. anchoredPosition is the same placement measured from the
//   anchor point instead, converted on each read and write; with centred anchors and pivots (the
//   default) the two are equal.
// - World space for UI is canvas units: a root Canvas puts (0,0) at the lower-left corner of the
//   screen and (width, height) of its scaled size at the upper-right (see Canvas.h).
// Hit tests go through the Transform, so a rotated or scaled object tests against its true outline.

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"
#include "platform/ui/Rect.h"

#include <array>

namespace engine::ui {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in the object's own space: the pivot is (0,0).
    Rect rect() const;
    Vector2 size() const;
    // Sets sizeDelta so the rectangle gets this size under the current anchors.
    void SetSize(Vector2 size);
    // Anchors to the parent's corners with no margins: the rectangle fills the parent.
    void StretchToParent();

    // Corners in world space (canvas units): lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> WorldCorners() const;
    // The axis-aligned box around the world corners.
    Rect WorldRect() const;
    Vector2 WorldCenter() const;
    bool ContainsWorldPoint(Vector2 point) const;

    // The size of the rectangle this one is laid out in: the parent's, or the canvas's for a root.
    Vector2 ParentSize() const;

private:
    Vector2 AnchorReference() const;  // the anchor point, relative to the parent's pivot
};

}  // namespace engine::ui
