#pragma once
// Shared key codes of the machine scene's controls, and fake clicks that do nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <array>

namespace engine {
class GameObject;
}

namespace karuvel {

class Servidor_Slim;

class ElementoInteractivo : public engine::Component {
public:
    engine::Ref<Servidor_Slim> servidor;

    // Joystick buttons 0 to 13 (engine key codes 330 to 343); the machine-scene controls copy it.
    static inline std::array<int, 14> keyCodeDefault{330, 331, 332, 333, 334, 335, 336,
                                                     337, 338, 339, 340, 341, 342, 343};

    // Kept for the controls that call them; a click on the device needs nothing more.
    static void FakeClickDown(engine::GameObject* target);
    static void FakeClickUp(engine::GameObject* target);
    static void FakeClick(engine::GameObject* target);
};

}  // namespace karuvel
