#include "scenes/PlaceholderScenes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "scenes/BootScene.h"

namespace karuvel {
namespace {

class PlaceholderBoot : public engine::Component {
protected:
    void Start() override {
        engine::LogInfo("boot scene (placeholder): loading scene 1");
        engine::SceneManager::LoadScene(1);
    }
};

class PlaceholderOnboarding : public engine::Component {
protected:
    void Start() override { engine::LogInfo("onboarding scene (placeholder): showing the app login screen"); }
};

}  // namespace

void RegisterPlaceholderScenes() {
    engine::SceneManager::Register(kBootSceneIndex, "boot", ComposeBootScene);
    if (!engine::SceneManager::IsRegistered(1)) {
        engine::SceneManager::Register(1, "onboarding (placeholder)", [](engine::Scene& s) {
            s.CreateRoot("Canvas")->AddComponent<PlaceholderOnboarding>();
        });
    }
}

}  // namespace karuvel
