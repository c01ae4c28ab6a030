#pragma once
// Toasts: short cards with a title and a body, a close button and an open button that opens the
// notification centre and, when the toast carries a link, that link.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class GameObject;
}

namespace karuvel {

class Notification;

class PushNotification : public engine::Component {
public:
    engine::Ref<Notification> notification;
    // One toast: an animator at its root, two labels (title, body) and two buttons (close, open).
    engine::Ref<engine::GameObject> pushNotificationObj;
    engine::Ref<engine::GameObject> parentNotificationObj;
    std::function<void()> closeAction;
    std::function<void()> openAction;
    std::function<void(const std::string& link)> openLink;
    std::map<int, engine::Ref<engine::GameObject>> listPushNotifications;

    // Nothing while the centre's menu is open. A toast already shown under the id is replaced.
    void Show(int id, const std::string& title, const std::string& body, const std::string& link);
    engine::GameObject* SpawnPushNotification(const std::string& title, const std::string& body,
                                              const std::string& link);
    // Closes the toast whose close button was pressed last.
    void Hide();
    void RemoveAllNotificaction();
    void RemoveNotification(int id);

    // Bodies this long or longer are cut to kBodyKept characters and "...".
    static constexpr std::size_t kBodyCutFrom = 32;
    static constexpr std::size_t kBodyKept = 30;

protected:
    void Start() override;
};

}  // namespace karuvel
