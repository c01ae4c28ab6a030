#include "messaging/FCM.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "messaging/KeptInstance.h"
#include "platform/device/PushService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/threads/MainThreadDispatcher.h"

namespace karuvel {

void FCM::Awake() { KeepFirstInstance(instance, this); }

void FCM::Start() {
    if (instance.Get() != this) return;
    std::weak_ptr<const void> alive = m_alive;
    // The check, the token and the messages arrive on the service's thread; the log, the session
    // store and the preferences are only touched on the main thread.
    engine::device::PushService::Get().CheckDependencies([this, alive](int status) {
        engine::MainThreadDispatcher::Instance().PostFor(alive, [this, alive, status] {
            if (status != engine::device::PushService::kAvailable) {
                engine::LogDebug("FCM: the push service is not available (status {})", status);
                return;
            }
            engine::LogDebug("Verificacion...");
            auto& push = engine::device::PushService::Get();
            push.OnTokenReceived([this, alive](const std::string& token) {
                engine::MainThreadDispatcher::Instance().PostFor(alive, [this, token] { OnTokenReceived(token); });
            });
            push.OnMessageReceived([this, alive](const engine::device::PushService::MessageData& data) {
                engine::MainThreadDispatcher::Instance().PostFor(alive, [this, data] { OnMessageReceived(data); });
            });
        });
    });
}

void FCM::OnDestroy() { m_alive.reset(); }

void FCM::OnTokenReceived(const std::string& token) {
    engine::LogDebug("FCM: a registration token was received");
    if (Dont_Destroy_datos::instance) Dont_Destroy_datos::instance->tokenFcm = token;
    engine::PlayerPrefs::SetString(Config::keyTokenFcm, token);
}

void FCM::OnMessageReceived(const MessageData& data) {
    if (!onMessageReceived) return;
    // A fault in the receiver ends here, logged; it never travels back into the service.
    try {
        onMessageReceived(data);
    } catch (const std::exception& e) {
        engine::LogDebug("FCM: the message receiver failed: {}", e.what());
    } catch (...) {
        engine::LogDebug("FCM: the message receiver failed");
    }
}

}  // namespace karuvel
