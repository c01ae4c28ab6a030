/*
 * Keeps one shared reference to the event system in use, and ends editing on the old field when
 * the selection changes.
 */
#include "platform/ui/EventSystem.h"

#include "platform/ui/InputField.h"

namespace engine::ui {

namespace {

Ref<EventSystem>& Current() {
    static Ref<EventSystem> current;
    return current;
}

}  // namespace

EventSystem* EventSystem::current() { return Current().Get(); }

void EventSystem::OnEnable() { Current() = this; }

void EventSystem::OnDisable() {
    // Disabling an older system must not clear a newer one's claim.
    if (Current().Get() == this) Current() = nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* previous = m_selected.Get();
    if (previous == object) return;
    // Stored before the deactivation, so onEndEdit listeners already see the new selection.
    m_selected = object;
    if (previous)
        if (auto* field = previous->GetComponent<InputField>()) field->DeactivateInputField();
}

}  // namespace engine::ui
