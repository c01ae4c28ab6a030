#include "scenes/OnboardingScene.h"

#include "core/WebsocketSharp.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "scenes/DontDestroyPrefab.h"
#include "scenes/MessagePopupPrefab.h"
#include "server/Servidor_Slim.h"

namespace karuvel {
namespace {

engine::GameObject* RootCanvas(std::string name) {
    auto* canvas = engine::GameObject::Create(std::move(name));
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    return canvas;
}

}  // namespace

void ComposeOnboardingScene(engine::Scene& scene) {
    CreateDontDestroy();
    engine::GameObject::Create("WebsocketSharp")->AddComponent<WebsocketSharp>();

    RootCanvas("canvas_alta_maquina");
    // The machine-registration screen draws its popup on the login screen's.
    auto* login = RootCanvas("canvas_login");
    CreateMessagePopup(login, "panel_msg_login", true);
    auto* preRegistro = RootCanvas("canvas_pre_registrado");
    CreateMessagePopup(preRegistro, "panel_msg_pr_regis", true);

    auto* scripts = engine::GameObject::Create("scripts");
    auto* servidor = scripts->AddComponent<Servidor_Slim>();
    servidor->list_gift = LoadingFrames();
}

}  // namespace karuvel
