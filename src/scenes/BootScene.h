#pragma once
// Scene 0, the boot scene: one object whose GameManager loads the next scene at once.

#include "scenes/SceneIndex.h"

namespace engine {
class Scene;
}

namespace karuvel {

void ComposeBootScene(engine::Scene& scene);

}  // namespace karuvel
