#pragma once
// Carried by the segment templates; nothing reads it.

#include "platform/engine/Component.h"

#include <string>

namespace karuvel {

class ItemWheel : public engine::Component {
public:
    std::string name;
};

}  // namespace karuvel
