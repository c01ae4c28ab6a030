/*
 * Finds the button's label to read or change its text, and turns a pointer click into onClick
 * while the button is interactable.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Text.h"

namespace engine::ui {

Text* Button::Caption() const { return gameObject()->GetComponentInChildren<Text>(true); }

void Button::SetCaption(std::string_view caption) {
    if (Text* text = Caption()) {
        text->text = std::string(caption);
    } else {
        LogWarning("ui: button {} has no caption text", name());
    }
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
