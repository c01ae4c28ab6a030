#pragma once
// A push button: onClick fires when the player clicks it while it is interactable. Press() fires it
// from code, as onClick.Invoke() does, whatever the interactable flag says.

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine::ui {

class Text;

class Button : public Selectable {
public:
    Event<> onClick;

    void Press() { onClick.Invoke(); }

    // The caption: the first Text on the button or below it (inactive included); null when none.
    Text* Caption() const;
    void SetCaption(std::string_view caption);

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine::ui
