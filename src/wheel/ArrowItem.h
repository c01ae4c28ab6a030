#pragma once
// The pointer at the top of the wheel: each segment whose collider passes under it names itself in
// the header and ticks.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace karuvel {

class AnimationLuckyWheel;
class HeaderLuckyWheel;

class ArrowItem : public engine::Component {
public:
    engine::Ref<HeaderLuckyWheel> headerLuckyWheel;
    engine::Ref<AnimationLuckyWheel> animationLuckyWheel;

protected:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace karuvel
