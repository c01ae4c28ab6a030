// The load of the machine scene, started from the onboarding screens before this scene exists.

#include "machine/Management_game.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace karuvel {

// The scene loads with its activation held back, so the bar can show the progress; the highest reading
// shown is 90%, after which the scene takes over.
engine::Routine Management_game::LoadAsyncScene(int escena, engine::Ref<engine::ui::Slider> barra,
                                                engine::Ref<engine::ui::Text> texto) {
    std::shared_ptr<engine::AsyncOperation> carga = engine::SceneManager::LoadSceneAsync(escena);
    if (!carga) co_return;
    carga->SetAllowSceneActivation(false);
    if (barra) barra->SetValue(0);
    while (true) {
        if (carga->isDone()) {
            co_await engine::NextFrame();
            co_return;
        }
        const float progreso = carga->progress();
        if (barra) barra->SetValue(progreso);
        if (texto) texto->text = fmt::format("{}%", static_cast<int>(std::ceil(progreso * 100.0f)));
        if (progreso >= 0.9f) {
            carga->SetAllowSceneActivation(true);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace karuvel
