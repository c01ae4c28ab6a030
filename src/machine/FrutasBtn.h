#pragma once
// Sits on each bet button: the stake that the button shows, read by the win digits at the end of a play.

#include "platform/engine/Component.h"

#include <cstdint>

namespace karuvel {

class FrutasBtn : public engine::Component {
public:
    std::int32_t digitalNumber{0};
};

}  // namespace karuvel
