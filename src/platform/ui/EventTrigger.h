#pragma once
// Pointer events bound by entry: scene code adds entries in a fixed order (the game's controls use
// entry 0 for the press and entry 1 for the release) and each entry has its own event, with its own
// scene-bound listeners and their call states. An event trigger has no interactable flag: controls
// built on it are switched through their listeners' states.

#include "platform/ui/Event.h"
#include "platform/ui/PointerHandler.h"

#include <vector>

namespace engine::ui {

enum class EventTriggerType { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4 };

class EventTrigger : public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID{EventTriggerType::PointerClick};
        Event<> callback;
    };

    std::vector<Entry> triggers;

    // Appends an entry and returns it (its index is the number of entries before it).
    Entry& AddEntry(EventTriggerType type);
    // Null (logged) when there is no entry at that index.
    Entry* EntryAt(int index);
    // Sets the state of scene-bound listener `listener` of entry `index` (0 off, 1 and 2 on).
    void SetListenerState(int index, int listener, int state);

    void OnPointerDown(const PointerEventData& data) override { Fire(EventTriggerType::PointerDown); }
    void OnPointerUp(const PointerEventData& data) override { Fire(EventTriggerType::PointerUp); }
    void OnPointerClick(const PointerEventData& data) override { Fire(EventTriggerType::PointerClick); }

private:
    void Fire(EventTriggerType type);
};

}  // namespace engine::ui
