#pragma once
// The scene's event system: which object is selected now and which was pressed last. A press on a
// control (button, toggle, field...) selects it; a press elsewhere clears the selection. Pointer
// routing (Pointer.h) keeps both up to date on the current event system: the most recently enabled.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    // The event system in use; null when none is enabled.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Selecting another object ends the edit of a focused input field that was selected.
    void SetSelectedGameObject(GameObject* object);
    // The object that received the last press (kept after the release); null when none or removed.
    GameObject* pressedObject() const { return m_pressed.Get(); }
    void SetPressedObject(GameObject* object) { m_pressed = object; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> m_selected;
    Ref<GameObject> m_pressed;
};

}  // namespace engine::ui
