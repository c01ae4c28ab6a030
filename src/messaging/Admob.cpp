#include "messaging/Admob.h"

#include "platform/engine/Log.h"

namespace karuvel {

void Admob::ShowInterstitial() {
    engine::LogInfo("Admob: interstitial asked; the adverts are not built yet");
}

}  // namespace karuvel
