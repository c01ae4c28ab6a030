#pragma once
// Scene 2: the slot machine, the wallet and the lucky wheel.

namespace engine {
class Scene;
}

namespace karuvel {

void ComposeMachineScene(engine::Scene& scene);

}  // namespace karuvel
