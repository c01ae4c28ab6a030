#include "messaging/Admob.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace karuvel {

void Admob::Awake() {
    // One advert component for the whole run: a copy brought by a later scene removes its own object.
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

void Admob::ShowInterstitial() {
    engine::LogInfo("Admob: interstitial asked; the adverts are not built yet");
}

}  // namespace karuvel
