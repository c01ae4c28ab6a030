#pragma once
// The venue's QR scanner of the machine-registration screen. It asks for the camera, shows the
// decoder's picture in a preview, and each read of a venue code (Base64 of the venue id) starts the
// machine registration. After every read the next scan starts 1 s later, until the scanner stops.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace audio {
class AudioSource;
}
namespace media {
class QrScanner;
}
namespace ui {
class RawImage;
}
}  // namespace engine

namespace karuvel {

class Alta_maquina;
class Servidor_Slim;

class Codigo_qr : public engine::Component {
public:
    using Accion = std::function<void()>;

    static constexpr const char* kPermisoCamara = "android.permission.CAMERA";
    static constexpr float kEsperaEntreLecturas = 1.0f;  // real seconds from a read to the next scan
    static constexpr float kEsperaAlParar = 0.1f;

    // --- fields ---------------------------------------------------------------------------------------
    engine::Ref<Servidor_Slim> servidor;  // siblings, fetched when created
    engine::Ref<Alta_maquina> altaMaquina;
    // The running decoder; none before the start and after a stop. Shared so that a stop from inside
    // a read callback does not pull the decoder out from under its own update.
    std::shared_ptr<engine::media::QrScanner> Scanner;
    engine::Ref<engine::ui::RawImage> Image;        // the camera picture (scene)
    engine::Ref<engine::audio::AudioSource> Audio;  // the beep of every read (scene)
    float RestartTime{0};                           // real time at which the next scan starts; 0 when none is due
    bool estado_scaneo{false};                      // a read has started a registration: further reads start nothing
    std::string text_value_scan;                    // the raw text of the last read

    // --- operations -----------------------------------------------------------------------------------
    // Asks for the camera and starts the decoder; `followUp` runs once the decoder's camera is ready,
    // or when the player goes on without a camera.
    void Iniciar_Camera(Accion followUp);
    // Destroys the decoder, waits 0.1 s and runs `followUp` when one is given.
    engine::Routine StopCamera(Accion followUp);
    void ClickBack();
    void StartScanner();

    void Awake() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    void PermisoDenegado(Accion followUp, bool concedido);
    void SinCamara(Accion followUp);
    void CamaraLista(const Accion& followUp);
    void Leido(const std::string& texto);
    void MostrarCuadro();

    engine::ui::TextureHandle m_textura;  // the preview's pixels, refreshed from the decoder
    float m_anchoBase{-1};                // the preview's width before the first start
    // The permission's follow-up while the player is on the settings page: asked again on return.
    Accion m_pendienteAlVolver;
    bool m_enConfiguracion{false};
};

}  // namespace karuvel
