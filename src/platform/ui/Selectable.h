#pragma once
// The base of the controls a player operates (button, toggle, slider, input field, dropdown). A
// control that is not interactable, or not active and enabled, ignores the pointer but still blocks
// it. Code that fires a control's event itself (Button::Press, onClick.Invoke) is not stopped by it.

#include "platform/ui/PointerHandler.h"

namespace engine::ui {

class Selectable : public PointerHandler {
public:
    bool interactable{true};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool IsSelectable() const override { return true; }
};

}  // namespace engine::ui
