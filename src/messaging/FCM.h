#pragma once
// Push messages: one component kept across scene loads (FCM::instance). It registers with the push
// service, keeps the device's push token for the machine login and registration (preference
// "tokenFCM") and passes received messages on. The token is a secret: it never reaches the log.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace karuvel {

class FCM : public engine::Component {
public:
    using MessageData = std::map<std::string, std::string>;

    static inline engine::Ref<FCM> instance;
    std::function<void(const MessageData& data)> onMessageReceived;  // nothing sets it

    // Main thread: the service's threads hand their events over first.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const MessageData& data);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Lets the service's late events find out that this component is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace karuvel
