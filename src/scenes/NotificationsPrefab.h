#pragma once
// The machine scene's notification centre (its menu, row template and badge), the toasts and the
// in-app cards, with their components, under the scene's canvas. Child orders the components rely on
// are fixed here.

namespace engine {
class GameObject;
}

namespace karuvel {

void CreateNotifications(engine::GameObject* canvas);

}  // namespace karuvel
