#pragma once
// Scene 1: app login, game type, machine registration, user login and registration.

namespace engine {
class Scene;
}

namespace karuvel {

void ComposeOnboardingScene(engine::Scene& scene);

}  // namespace karuvel
