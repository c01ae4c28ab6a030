#include "scenes/CameraPrefab.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/SceneParts.h"
#include "wallet/Camera_Device.h"

namespace karuvel {
namespace {

using engine::GameObject;
using engine::ui::Color;

const Color kFondo = Color::FromBytes(18, 52, 38);
const Color kBoton = Color::FromBytes(222, 170, 40);

}  // namespace

void ComposeCameraPanel(GameObject* walletPanel, GameObject* controller) {
    auto* camara = controller->AddComponent<Camera_Device>();
    if (!walletPanel) {
        engine::LogWarning("scene: no wallet panel for the camera panel");
        return;
    }
    GameObject* panel = parts::Caja("panel_camara", walletPanel, kFondo);
    Layout::Stretch(panel);

    // Square, so the picture still fits once the camera turns it a quarter upright.
    GameObject* vista = GameObject::Create("vista_camara", panel);
    Layout::Centre(vista, {900, 900}, {0, 160});
    camara->background = vista->AddComponent<engine::ui::RawImage>();

    GameObject* boton = parts::Caja("btn_capturar", panel, kBoton);
    Layout::PlaceFromTop(boton, 240, 1560, 600, 150);
    camara->btn_capturar = boton->AddComponent<engine::ui::Button>();
    camara->text_capturar = parts::Texto("Text", boton, "Capturar", 48);
    Layout::Stretch(camara->text_capturar->gameObject());
    // Capture and retake hand the button to each other by replacing its run-time listeners, so the
    // first one is a run-time listener too: a scene-bound capture would stay and fire on every retake.
    engine::Ref<Camera_Device> ref(camara);
    camara->btn_capturar->onClick.AddListener([ref] {
        if (ref) ref->Capturar_foto();
    });

    panel->SetActive(false);
}

}  // namespace karuvel
