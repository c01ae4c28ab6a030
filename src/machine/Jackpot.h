#pragma once
// The promotion ticker and overlay. Here: the pending promotion action that the play reply arms and the
// play controller runs once when it saves the finished play.

#include "platform/engine/Component.h"

#include <functional>

namespace karuvel {

class Jackpot : public engine::Component {
public:
    std::function<void()> winAction;
};

}  // namespace karuvel
