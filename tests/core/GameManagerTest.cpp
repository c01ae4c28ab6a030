/*
 * Loads the boot scene and checks that its GameManager hands over to the onboarding scene within
 * one frame.
 */
#include "core/GameManager.h"
#include "scenes/BootScene.h"
#include "scenes/SceneIndex.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

TEST(BootScene, LoadsTheOnboardingScene) {
    engine::test::Harness h;
    h.RegisterScene(kBootSceneIndex, "boot", ComposeBootScene);
    h.RegisterScene(kOnboardingSceneIndex, "onboarding", [](engine::Scene& s) { s.CreateRoot("canvas_login"); });
    h.LoadScene(kBootSceneIndex);
    EXPECT_NE(h.GetComponent<GameManager>("GameManager"), nullptr);
    // The scene change happens during this step, which is why GameManager could still be found
    // just before it.
    h.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_NE(h.Find("canvas_login"), nullptr);
    EXPECT_EQ(h.Find("GameManager"), nullptr);  // the boot scene is replaced
}

}  // namespace
}  // namespace karuvel
