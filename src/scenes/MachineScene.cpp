#include "scenes/MachineScene.h"

#include "core/WebsocketSharp.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/DontDestroyPrefab.h"
#include "scenes/MessagePopupPrefab.h"
#include "server/Servidor_Slim.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

namespace karuvel {

void ComposeMachineScene(engine::Scene& scene) {
    CreateDontDestroy();
    engine::GameObject::Create("WebsocketSharp")->AddComponent<WebsocketSharp>();

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    CreateMessagePopup(canvas, "panel_msg_monedero", false);

    auto* monedaClub = engine::GameObject::Create("moneda_club_veralto", canvas);
    monedaClub->AddComponent<engine::ui::RectTransform>();
    monedaClub->AddComponent<engine::ui::Image>();

    // The error panel: its retry button sits under the second child.
    auto* panelTest = engine::GameObject::Create("panel_test_internet", canvas);
    auto* textoError = engine::GameObject::Create("texto_error_juego_principal", panelTest)->AddComponent<engine::ui::Text>();
    auto* reintentar = engine::GameObject::Create("reintentar", panelTest);
    engine::GameObject::Create("boton", reintentar)->AddComponent<engine::ui::Button>();
    panelTest->SetActive(false);

    auto* scripts = engine::GameObject::Create("scripts_y_otros");
    auto* servidor = scripts->AddComponent<Servidor_Slim>();
    auto* monedero = scripts->AddComponent<Monedero_class>();
    auto* club = scripts->AddComponent<Club_veralto>();
    club->moneda_club_veralto = monedaClub;
    servidor->monedero = monedero;
    servidor->clubVeralto = club;
    servidor->panel_test_internet = panelTest;
    servidor->texto_error_juego_principal = textoError;
    servidor->list_gift = LoadingFrames();
}

}  // namespace karuvel
