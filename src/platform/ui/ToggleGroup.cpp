/*
 * Keeps the group's member list by reference and drops dead entries whenever a toggle registers or
 * unregisters.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

void ToggleGroup::Register(Toggle* toggle) {
    std::erase_if(m_toggles, [](const Ref<Toggle>& t) { return !t; });
    // SetGroup and OnEnable may both register the same toggle, so a second entry is refused.
    if (std::none_of(m_toggles.begin(), m_toggles.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; }))
        m_toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(m_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // A copy: switching a toggle off runs its listeners, which may regroup toggles.
    std::vector<Ref<Toggle>> toggles = m_toggles;
    // Each reference is tested again, because a listener may have destroyed a later toggle.
    for (auto& ref : toggles)
        if (Toggle* t = ref.Get(); t && t != toggle) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

}  // namespace engine::ui
