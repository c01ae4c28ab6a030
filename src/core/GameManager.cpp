#include "core/GameManager.h"

#include "platform/engine/SceneManager.h"

namespace karuvel {

void GameManager::Awake() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex() + 1); }

}  // namespace karuvel
