#pragma once
// The camera preview and the identity-document photo of the account verification: shows the back
// camera in a preview, captures one frame as JPEG bytes for the identity upload, and explains in the
// wallet popup why the camera cannot start. It also sits by the onboarding scene's login screen,
// where nothing starts the preview and the registration reply's stop finds nothing to stop.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace media {
class CameraTexture;
}
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

namespace karuvel {

class Login;
class Monedero_class;

class Camera_Device : public engine::Component {
public:
    using Accion = std::function<void()>;

    static constexpr const char* kPermisoCamara = "android.permission.CAMERA";
    static constexpr int kCalidadJpeg = 75;

    // --- fields ---------------------------------------------------------------------------------------
    engine::Ref<Monedero_class> monedero;          // sibling, outside the onboarding scene
    engine::Ref<Login> login;                      // sibling, in the onboarding scene
    engine::Ref<engine::ui::RawImage> background;  // the preview (scene)
    // The live picture of the chosen camera; none until the first start. isPlaying() is false while
    // the preview is paused on a captured photo.
    std::shared_ptr<engine::media::CameraTexture> backCam;
    engine::Ref<engine::ui::Button> btn_capturar;  // (scene)
    engine::Ref<engine::ui::Text> text_capturar;
    std::vector<std::uint8_t> bytes_image;  // JPEG of the last captured photo; empty until the first

    // --- operations -----------------------------------------------------------------------------------
    // Chooses the back camera, starts the preview and runs `followUp`; or explains in the popup why not.
    void Iniciar_Camera(Accion followUp);
    // Stops a running preview, then runs `followUp` when one is given; without a preview it does
    // nothing at all (the follow-up does not run either).
    void Stop_Camera(Accion followUp);
    void Capturar_foto();
    void Reintentar_foto();
    void PermisoCamara();

    void Awake() override;
    void Update() override;

private:
    void Popup(const std::string& msg, const std::vector<std::string>& captions, const std::vector<Accion>& actions);
    void OcultarPopup();
    void VerificarCuentaDeNuevo();
    void EntregarBoton(const std::string& caption, void (Camera_Device::*accion)());

    float m_anchoBase{-1};  // the preview's width before the first start
};

}  // namespace karuvel
