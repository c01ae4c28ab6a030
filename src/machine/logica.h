#pragma once
// Local draws (the double-up chance proposal). The play controller only keeps a reference.

#include "platform/engine/Component.h"

namespace karuvel {

class logica : public engine::Component {};

}  // namespace karuvel
