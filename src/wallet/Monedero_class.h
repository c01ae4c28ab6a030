#pragma once
// The wallet screen of the machine scene.

#include "platform/engine/Component.h"

#include <string>

namespace karuvel {

class Monedero_class : public engine::Component {
public:
    void Panel_actualizar_val_credi(const std::string& evento, const std::string& accion);
};

}  // namespace karuvel
