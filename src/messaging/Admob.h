#pragma once
// The adverts: one component kept across scene loads (Admob::instance) that keeps an interstitial
// loaded and shows it when the game-server client asks. So far only the call the client makes.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace karuvel {

class Admob : public engine::Component {
public:
    static inline engine::Ref<Admob> instance;

    // Shows the loaded interstitial, or starts loading one. Logged only for now.
    void ShowInterstitial();

protected:
    void Awake() override;
};

}  // namespace karuvel
