/*
 * Every change of state goes through Set, which returns early when the value stays the same. That
 * also ends the round trip in which a group switches its other toggles off.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (m_isOn == on) return;
    m_isOn = on;
    // The group switches the others off before this toggle's own listeners run.
    if (on)
        if (ToggleGroup* g = m_group.Get()) g->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = m_group.Get()) old->Unregister(this);
    m_group = newGroup;
    if (newGroup) {
        newGroup->Register(this);
        if (m_isOn) newGroup->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = m_group.Get()) g->Register(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = m_group.Get();
    if (m_isOn && g && !g->allowSwitchOff) return;  // clicking the chosen one of a group keeps it
    SetIsOn(!m_isOn);
}

}  // namespace engine::ui
