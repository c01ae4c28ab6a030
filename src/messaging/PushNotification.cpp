/*
 * Shows toasts and keeps those made by Show in a map by id, so that they can be replaced or closed
 * later. Show does nothing while the centre's menu is open; otherwise it drops the old toast of
 * that id, has SpawnPushNotification clone and wire the template, points the close button at the
 * id and stores the clone. The three actions are filled in Start and read at the moment of a
 * press, so a press before Start finds them empty and skips them.
 */
#include "messaging/PushNotification.h"

#include "messaging/Notification.h"
#include "platform/device/WebView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fx/Animator.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

#include <vector>

namespace karuvel {

void PushNotification::Start() {
    closeAction = [this] { Hide(); };
    openAction = [this] {
        if (notification) notification->OpenNotificationMenu();
        RemoveAllNotificaction();
    };
    openLink = [](const std::string& link) { engine::device::WebView::Get().Open(link); };
}

void PushNotification::Show(int id, const std::string& title, const std::string& body, const std::string& link) {
    if (notification && notification->isOpenMenu) return;
    // The length is counted in code points, so the cut cannot split a multi-byte character. A body
    // of 31 code points is shown whole; one of 40 becomes its first 30 and three dots.
    std::string shown = body;
    if (engine::text::CodePointLength(body) >= kBodyCutFrom)
        shown = engine::text::SubstringByCodePoints(body, 0, kBodyKept) + "...";
    RemoveNotification(id);  // one toast per id: the new one replaces it
    engine::GameObject* toast = SpawnPushNotification(title, shown, link);
    // When spawning fails, the id stays without an entry, since its old toast has already been
    // removed.
    if (!toast) return;
    // The close button closes this toast, whichever control was pressed before it.
    auto buttons = toast->GetComponentsInChildren<engine::ui::Button>(true);
    if (!buttons.empty()) {
        // Replaces the closeAction listener set while spawning. The listener keeps the id, not the
        // toast, and looks the toast up at the press.
        buttons[0]->onClick.RemoveAllListeners();
        buttons[0]->onClick.AddListener([this, id] { RemoveNotification(id); });
    }
    listPushNotifications[id] = toast;
}

engine::GameObject* PushNotification::SpawnPushNotification(const std::string& title, const std::string& body,
                                                            const std::string& link) {
    if (!pushNotificationObj || !parentNotificationObj) {
        engine::LogWarning("PushNotification: no toast template or toast area");
        return nullptr;
    }
    engine::GameObject* toast = engine::Instantiate(pushNotificationObj.Get(), parentNotificationObj.Get());
    toast->SetActive(true);
    auto labels = toast->GetComponentsInChildren<engine::ui::Text>(true);
    auto buttons = toast->GetComponentsInChildren<engine::ui::Button>(true);
    // The buttons' captions are labels too: the toast's own two come first in the template.
    if (labels.size() >= 2) {
        labels[0]->text = title;
        labels[1]->text = body;
    }
    if (buttons.size() >= 2) {
        buttons[0]->onClick.RemoveAllListeners();
        buttons[0]->onClick.AddListener([this] {
            if (closeAction) closeAction();
        });
        buttons[1]->onClick.RemoveAllListeners();
        buttons[1]->onClick.AddListener([this, link] {
            if (openAction) openAction();
            if (!link.empty() && openLink) openLink(link);
        });
    } else {
        engine::LogWarning("PushNotification: the toast template lacks its buttons");
    }
    return toast;
}

void PushNotification::Hide() {
    auto* events = engine::ui::EventSystem::current();
    engine::GameObject* pressed = events ? events->pressedObject() : nullptr;
    // Climbs from the pressed control to the nearest object with an animator, which marks a
    // toast's root. With no event system or no pressed object the loop body never runs.
    for (engine::GameObject* o = pressed; o; o = o->parent()) {
        if (!o->GetComponent<engine::fx::Animator>()) continue;
        for (auto it = listPushNotifications.begin(); it != listPushNotifications.end(); ++it) {
            if (it->second.Get() == o) {
                listPushNotifications.erase(it);
                // The erase has invalidated the iterator, so the loop must end here.
                break;
            }
        }
        engine::Destroy(o);
        return;
    }
}

void PushNotification::RemoveAllNotificaction() {
    for (auto& [id, toast] : listPushNotifications) engine::Destroy(toast.Get());
    listPushNotifications.clear();
}

void PushNotification::RemoveNotification(int id) {
    auto it = listPushNotifications.find(id);
    // An unknown id is ignored, which lets Show call this before the first toast of an id exists.
    if (it == listPushNotifications.end()) return;
    engine::Destroy(it->second.Get());
    listPushNotifications.erase(it);
}

}  // namespace karuvel
