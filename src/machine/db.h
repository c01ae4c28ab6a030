#pragma once
// Holds the count of plays saved since the machine scene was loaded, as decimal text: the screenshot
// recorder writes it after each play and the saved-plays viewer reads it.

#include "platform/engine/Component.h"

#include <string>

namespace karuvel {

class db : public engine::Component {
public:
    std::string contador_jugada;
};

}  // namespace karuvel
