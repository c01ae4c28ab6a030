#pragma once
// The notification centre of the machine scene: a menu with one row per message the server keeps for
// the signed-in user, a badge with the number of messages new on this device, and a per-user store
// (preference "localNotification" + the user's id) of the message ids already received here. It also
// hands in-app cards to InAppNotification.

#include "platform/engine/Component.h"
#include "platform/engine/LocalTime.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonText.h"
#include "platform/ui/Color.h"
#include "platform/ui/Sprite.h"
#include "messaging/InAppNotification.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace karuvel {

class Notification : public engine::Component {
public:
    enum class StateNotification { PendingRead = 0, Read = 1 };
    enum class TypeCategory { Info = 0, Warn = 1, Error = 2, Success = 3, All = 4 };

    struct StructNotification {
        int id{0};
        std::string category;
        std::string description;
        engine::DateTime dateTime;
        StateNotification stateNotification{StateNotification::PendingRead};
        engine::ui::Color color;
        TypeCategory typeCategory{TypeCategory::Info};
        std::string linkNotification;
    };
    struct ListStructNotification {
        std::vector<StructNotification> structNotifications;
    };

    Notification();

    bool isOpenMenu{false};
    std::function<void()> onOpenMenuNotification;   // nothing sets it
    std::function<void()> onCloseMenuNotification;  // nothing sets it
    engine::Ref<engine::GameObject> menuNotification;
    engine::Ref<InAppNotification> inAppNotification;
    std::vector<TypeCategory> typeCategories;
    std::vector<StructNotification> notifications;  // the records that have a row
    std::map<int, engine::Ref<engine::GameObject>> rowObject;
    engine::Ref<engine::GameObject> parentContentRow;
    // The row template: a background image, a button, child 0 the text, child 1 the date.
    engine::Ref<engine::GameObject> spawnedRow;
    int countPendingNotification{0};
    engine::Ref<engine::ui::Text> txtPendingNotification;
    std::map<StateNotification, engine::ui::Color> typeStateColor;

    int CountPendingNotification() const { return countPendingNotification; }
    void SetCountPendingNotification(int count);

    // Builds the centre from the messages of the user login.
    void InitializedNotification();
    void AddNotification(const std::vector<StructNotification>& records);
    void DiffLocalServerNotification(const std::vector<StructNotification>& records);
    void InsertLocalNotification(const StructNotification& record);
    void OpenNotificationMenu();
    void CloseNotificationMenu();
    void FilterByCategory(int item);
    void OpenLinkNotification(const std::string& link);
    void ShowInAppNotification(const std::string& title, const std::string& description, const std::string& link,
                               const std::string& buttonText, std::function<void()> buttonAction,
                               const engine::ui::Sprite& sprite);
    InAppNotification::StructNotification AddInAppNotification(const engine::json::Json& message);

    // The seen-store of the signed-in user: its key, and the ids it holds (a store that cannot be read
    // holds none).
    static std::string StoreKey();
    static std::vector<int> StoredIds();

    // Links this long or longer are shown as kLinkKept characters and "...".
    static constexpr std::size_t kLinkCutFrom = 31;
    static constexpr std::size_t kLinkKept = 29;

protected:
    void Start() override;

private:
    static void WriteStore(const std::vector<StructNotification>& records);
};

}  // namespace karuvel
