#pragma once
// The double-up help factor ("2" to "5") that one help lamp stands for, on the lamp's parent.

#include "platform/engine/Component.h"

#include <string>

namespace karuvel {

class ValorLed : public engine::Component {
public:
    std::string LatestNumber;
};

}  // namespace karuvel
