#pragma once
// Opens the draws table panel. Nothing in the game calls it; a scene control may.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace karuvel {

class TablaSorteo : public engine::Component {
public:
    engine::Ref<engine::GameObject> panelSorteo;

    void Tabla_sorteos();
};

}  // namespace karuvel
