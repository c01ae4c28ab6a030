/*
 * Gives the boot scene its single root object, whose GameManager does the rest.
 */
#include "scenes/BootScene.h"

#include "core/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace karuvel {

void ComposeBootScene(engine::Scene& scene) { scene.CreateRoot("GameManager")->AddComponent<GameManager>(); }

}  // namespace karuvel
