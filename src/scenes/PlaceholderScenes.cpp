/*
 * Registers three scenes by index, each with the function that composes it: onboarding at 1,
 * machine at 2 and boot at kBootSceneIndex. The index is what LoadScene takes, so LoadScene(1)
 * means onboarding.
 */
#include "scenes/PlaceholderScenes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "scenes/BootScene.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"

namespace karuvel {
namespace {

class PlaceholderBoot : public engine::Component {
protected:
    void Start() override {
        engine::LogInfo("boot scene (placeholder): loading scene 1");
        engine::SceneManager::LoadScene(1);
    }
};

}  // namespace

void RegisterPlaceholderScenes() {
    engine::SceneManager::Register(1, "onboarding", ComposeOnboardingScene);
    engine::SceneManager::Register(2, "machine", ComposeMachineScene);
    engine::SceneManager::Register(kBootSceneIndex, "boot", ComposeBootScene);
}

}  // namespace karuvel
