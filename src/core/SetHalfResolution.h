#pragma once
// Scales the screen resolution by `factor` on its first frame, each side rounded up to a whole pixel.

#include "platform/engine/Component.h"

namespace karuvel {

class SetHalfResolution : public engine::Component {
public:
    float factor{0.5f};

protected:
    void Start() override;
};

}  // namespace karuvel
