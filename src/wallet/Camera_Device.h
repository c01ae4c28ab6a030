#pragma once
// The camera preview and the identity-document photo. It also sits by the onboarding scene's login
// screen, where only the registration reply stops it.

#include "platform/engine/Component.h"

#include <functional>

namespace karuvel {

class Camera_Device : public engine::Component {
public:
    // Stops a running preview, then runs `followUp` when one is given; without a preview it does
    // nothing at all (the follow-up does not run either).
    void Stop_Camera(std::function<void()> followUp);
};

}  // namespace karuvel
