#pragma once
// In-app cards: a title, a text and one button with its caption and action. The card area is shown
// and hidden as a whole. On its first frame the component places two sample cards.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace karuvel {

class InAppNotification : public engine::Component {
public:
    struct StructNotification {
        std::string title;
        std::string description;
        std::string link;  // carried, not shown
        std::string buttonText;
        std::function<void()> buttonAction;
        engine::ui::Sprite sprite;  // carried, not shown
    };

    // The card template: child 0 the title, child 1 the text, child 2 the button with its caption.
    engine::Ref<engine::GameObject> inAppNotificationObj;
    engine::Ref<engine::GameObject> parentNotification;
    std::vector<StructNotification> listNotification;  // kept, not displayed

    // Shows the card area with one card.
    void Show(const std::string& title, const std::string& description, const std::string& link,
              const std::string& buttonText, std::function<void()> buttonAction, const engine::ui::Sprite& sprite);
    // One card per element, in order, without showing the area.
    void SpawnNotification(const std::vector<StructNotification>& cards);
    engine::GameObject* SpawnNotification(const std::string& title, const std::string& description,
                                          const std::string& link, const std::string& buttonText,
                                          std::function<void()> buttonAction, const engine::ui::Sprite& sprite);
    void AddNotification(const std::string& title, const std::string& description, const std::string& link,
                         const std::string& buttonText, std::function<void()> buttonAction,
                         const engine::ui::Sprite& sprite);

protected:
    void Start() override;
};

}  // namespace karuvel
