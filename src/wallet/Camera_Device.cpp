/*
 * Feeds the picture of a back camera into a RawImage and turns one frame of it into JPEG bytes.
 * Iniciar_Camera picks and opens the device, Update refreshes the picture while it plays, and the
 * capture and retake methods pause and resume the same texture while they swap the button's
 * action. backCam is the state they share: it stays empty until a start has found a back camera,
 * so it is tested before use. Awake must have found the sibling screen before a message can
 * appear, because Popup and OcultarPopup choose their target by it.
 */
#include "wallet/Camera_Device.h"

#include "onboarding/Login.h"
#include "platform/device/Permissions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/media/CameraTexture.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/PreviewFit.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "wallet/Monedero_class.h"

namespace karuvel {
namespace {

// Compared with the scene's build index, so it has to follow any change in the order of the
// scenes.
constexpr int kEscenaOnboarding = 1;
constexpr float kMargenVista = 10.0f;
constexpr float kGiroVista = -90.0f;  // the back camera's picture lies on its side

}  // namespace

void Camera_Device::Awake() {
    // Just one of the two siblings is looked up and the other Ref is not set here. With no scene
    // at all, the wallet is the one sought.
    engine::Scene* escena = gameObject()->scene();
    if (escena && escena->buildIndex() == kEscenaOnboarding) {
        login = GetComponent<Login>();
    } else {
        monedero = GetComponent<Monedero_class>();
    }
}

void Camera_Device::Update() {
    // A paused picture is not refreshed, which keeps the captured photo standing in the preview.
    if (backCam && backCam->isPlaying()) backCam->Refresh();
}

// --- start and stop ------------------------------------------------------------------------------------

void Camera_Device::Iniciar_Camera(Accion followUp) {
    const std::vector<engine::media::CameraDevice> camaras = engine::media::CameraTexture::Devices();
    // The last back camera in the list; only that one is opened, and the texture of an earlier start
    // goes (a start with no back camera keeps it).
    const engine::media::CameraDevice* elegida = nullptr;
    // The loop does not stop at the first match: of a front camera, back A and back B, it ends on
    // back B. The pointer looks into camaras, which must stay unchanged until the name has been
    // used.
    for (const auto& camara : camaras) {
        if (!camara.isFrontFacing) elegida = &camara;
    }
    if (elegida) {
        // The earlier texture is stopped before the next is opened, as the new start may want the
        // same device.
        if (backCam) backCam->Stop();
        backCam = std::make_shared<engine::media::CameraTexture>(elegida->name);
    }

    if (backCam) {
        if (background) background->texture = backCam->texture();
        if (!backCam->Play()) engine::LogWarning("Camera_Device: the camera {} does not play", backCam->deviceName());
        if (followUp) followUp();
        // The fit gets m_anchoBase, the width from before the first start, so a second start does
        // not measure from a preview that is already fitted.
        if (background) {
            engine::ui::FitPreviewToPicture(background->gameObject(), m_anchoBase, backCam->width(), backCam->height(),
                                            kMargenVista);
            background->gameObject()->transform().localRotationZ = kGiroVista;
        }
        return;
    }

    engine::Ref<Camera_Device> self(this);
    auto atras = [self] {
        if (self) self->OcultarPopup();
    };
    // Reached only while no start has found a back camera. A list with just a front camera gives
    // the first message and a retry; an empty list points to the permissions instead.
    if (!camaras.empty()) {
        Popup("No se puede iniciar la camara", {"Atras", "Reintentar"}, {atras, [self] {
                                                                             if (self) self->VerificarCuentaDeNuevo();
                                                                         }});
    } else {
        Popup("Cámara no detectada.\n Asegurese de activar los permisos de cámara", {"Atras", "Activar Permisos"},
              {atras, [] { engine::device::Permissions::Get().OpenSettingsPage(); }});
    }
}

void Camera_Device::Stop_Camera(Accion followUp) {
    if (!backCam) return;
    backCam->Stop();
    if (followUp) followUp();
}

// --- photo ---------------------------------------------------------------------------------------------

void Camera_Device::Capturar_foto() {
    if (!backCam) {
        engine::LogWarning("Camera_Device: no preview to take a photo of");
        return;
    }
    // The frame is read before the pause, while the picture is live.
    const engine::media::Image foto = backCam->GetPixels();
    backCam->Pause();
    std::string error;
    // If the encoding fails, bytes_image keeps what it held before, and the button still changes
    // to the retake.
    if (auto jpeg = engine::media::EncodeJpeg(foto, kCalidadJpeg, &error)) {
        bytes_image = std::move(*jpeg);
    } else {
        engine::LogError("Camera_Device: the photo cannot be encoded: {}", error);
    }
    EntregarBoton("Reintentar", &Camera_Device::Reintentar_foto);
}

// Resumes the paused texture without choosing a camera again. The bytes of the last photo stay
// until the next capture replaces them.
void Camera_Device::Reintentar_foto() {
    if (backCam) backCam->Play();
    EntregarBoton("Capturar", &Camera_Device::Capturar_foto);
}

// The capture button takes the photo and then retakes it; each hands the button to the other.
void Camera_Device::EntregarBoton(const std::string& caption, void (Camera_Device::*accion)()) {
    if (text_capturar) text_capturar->text = caption;
    if (!btn_capturar) return;
    // The old action has to go first, or one press would both take the photo and retake it.
    btn_capturar->onClick.RemoveAllListeners();
    engine::Ref<Camera_Device> self(this);
    btn_capturar->onClick.AddListener([self, accion] {
        if (self) (self.Get()->*accion)();
    });
}

void Camera_Device::PermisoCamara() {
    auto& permisos = engine::device::Permissions::Get();
    // The request is not waited for: nothing here starts the preview once the player has answered.
    if (permisos.IsGranted(kPermisoCamara)) {
        engine::LogInfo("We have permission to access external storage!");
    } else {
        permisos.Request(kPermisoCamara);
    }
}

// --- popup ---------------------------------------------------------------------------------------------

void Camera_Device::Popup(const std::string& msg, const std::vector<std::string>& captions,
                          const std::vector<Accion>& actions) {
    if (monedero) {
        monedero->PanelMsjMonedero(true, msg, captions, actions, {true, true}, false);
    } else if (login) {
        login->Panel_msg_login(true, msg, captions, actions, {true, true}, false);
    } else {
        engine::LogWarning("Camera_Device: no popup for \"{}\"", msg);
    }
}

void Camera_Device::OcultarPopup() {
    // Tests the two screens in the same order as Popup, so the message is hidden where it was
    // shown.
    if (monedero) monedero->OcultarMensaje();
    else if (login) login->Panel_msg_login(false, "", {}, {}, {}, false);
}

// "Reintentar" asks the wallet's account check again, which explains the account state and offers the
// camera once more.
void Camera_Device::VerificarCuentaDeNuevo() {
    if (monedero) monedero->Cuenta_Verificada();
}

}  // namespace karuvel
