/*
 * Stores pointer-event entries and fires the callbacks whose type matches, in vector order.
 */
#include "platform/ui/EventTrigger.h"

namespace engine::ui {

// Appending can reallocate triggers, so don't keep a reference or pointer to an entry across
// another AddEntry.
EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
    triggers.push_back(Entry{type, {}});
    return triggers.back();
}

EventTrigger::Entry* EventTrigger::EntryAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= triggers.size()) {
        LogWarning("ui: event trigger on {} has no entry {} (it has {})", name(), index, triggers.size());
        return nullptr;
    }
    return &triggers[static_cast<size_t>(index)];
}

void EventTrigger::SetListenerState(int index, int listener, int state) {
    if (Entry* entry = EntryAt(index)) entry->callback.SetPersistentListenerState(listener, state);
}

void EventTrigger::Fire(EventTriggerType type) {
    // Checked once on entry: a listener that disables the trigger does not stop later matching
    // entries. The loop rereads the size, so a matching entry appended by a listener fires in the
    // same call.
    if (!isActiveAndEnabled()) return;
    // By index: a listener may add entries. Invoke reads the event only before it calls anyone.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke();
}

}  // namespace engine::ui
