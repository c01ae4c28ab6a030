#pragma once
// The boot scene's only component: loads the scene after the active one (the onboarding scene).

#include "platform/engine/Component.h"

namespace karuvel {

class GameManager : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace karuvel
