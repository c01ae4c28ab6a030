#pragma once
// A component that answers the pointer. Pointer routing (Pointer.h) hands each press, release and
// click to every PointerHandler on the object that receives it, in component order.

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"

namespace engine::ui {

struct PointerEventData {
    Vector2 position{};  // canvas units; the receiver's centre when delivered by object
};

class PointerHandler : public Component {
public:
    virtual void OnPointerDown(const PointerEventData& data) {}
    virtual void OnPointerUp(const PointerEventData& data) {}
    // A press and a release on the same object.
    virtual void OnPointerClick(const PointerEventData& data) {}
    // Whether pressing this object makes it the event system's current selection.
    virtual bool IsSelectable() const { return false; }
};

}  // namespace engine::ui
