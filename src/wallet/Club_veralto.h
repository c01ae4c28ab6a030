#pragma once
// The loyalty club panel of the machine scene.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace karuvel {

class Club_veralto : public engine::Component {
public:
    engine::Ref<engine::GameObject> moneda_club_veralto;
};

}  // namespace karuvel
