#pragma once
// Scene 0, the boot scene: one object whose GameManager loads the next scene at once.

namespace engine {
class Scene;
}

namespace karuvel {

inline constexpr int kBootSceneIndex = 0;

void ComposeBootScene(engine::Scene& scene);

}  // namespace karuvel
