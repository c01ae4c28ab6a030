#pragma once
// The promotion ticker and overlay. Here: the pending promotion action that the play reply arms and the
// play controller runs once when it saves the finished play, and the overlay it shows.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>

namespace karuvel {

class WinAnimations;

class Jackpot : public engine::Component {
public:
    std::function<void()> winAction;
    engine::Ref<WinAnimations> win;  // the won-promotion overlay

    // Shows the overlay with the promotion text.
    void WinProm(const std::string& mensaje);
};

}  // namespace karuvel
