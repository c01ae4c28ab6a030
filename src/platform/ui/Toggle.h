#pragma once
// An on/off control. A click flips it (when interactable); setting isOn from code fires
// onValueChanged too when the value changes (SetIsOnWithoutNotify does not). In a group, turning one
// toggle on turns the others off, and the one that is on cannot be clicked off unless the group
// allows it (code may still set it off).

#include "platform/engine/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    // A copy made from a template joins the template's group here.
    void OnEnable() override;

private:
    void Set(bool on, bool notify);

    bool m_isOn{false};
    Ref<ToggleGroup> m_group;
};

}  // namespace engine::ui
