/*
 * Runs the camera that reads a venue's QR code and hands the decoded venue to Alta_maquina.
 * Iniciar_Camera obtains the permission and creates the decoder, whose ready callback leads to
 * CamaraLista; that sets up the preview and makes the first scan due. FixedUpdate then drives
 * everything: it updates the decoder, refreshes the picture and starts a scan once RestartTime has
 * passed. Leido ends the scan and sets the next time, and StopCamera breaks the cycle by dropping
 * the decoder and clearing that time.
 */
#include "onboarding/Codigo_qr.h"

#include "core/Encrypt.h"
#include "onboarding/Alta_maquina.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Permissions.h"
#include "platform/device/Vibration.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/media/CameraSource.h"
#include "platform/media/QrScanner.h"
#include "platform/ui/PreviewFit.h"
#include "platform/ui/RawImage.h"
#include "server/Servidor_Slim.h"

#include <stdexcept>

namespace karuvel {
namespace {

constexpr float kMargenVista = 2.0f;  // the preview overlaps its frame by a unit on each side

}  // namespace

void Codigo_qr::Awake() {
    servidor = GetComponent<Servidor_Slim>();
    altaMaquina = GetComponent<Alta_maquina>();
    estado_scaneo = false;
    text_value_scan.clear();
}

// --- start ---------------------------------------------------------------------------------------------

void Codigo_qr::Iniciar_Camera(Accion followUp) {
    // A new start cancels any retry still waiting for a return from the settings page, so the
    // camera is not started twice.
    m_enConfiguracion = false;
    m_pendienteAlVolver = nullptr;
    if (engine::media::CameraSource::DeviceHasCamera()) {
        try {
            const bool concedido = engine::device::Permissions::Get().Request(kPermisoCamara);
            if (!concedido) {
                PermisoDenegado(std::move(followUp), concedido);
                return;
            }
            engine::LogInfo("We have permission to access external storage!");
            // A second start must not leave the first decoder running under the new one.
            if (Scanner) {
                Scanner->Destroy();
                Scanner.reset();
            }
            auto scanner = std::make_shared<engine::media::QrScanner>(engine::media::CameraSource::FromSettings());
            // The decoder's callback can come after this component is gone, so it holds a
            // reference to test, not a bare pointer. It also takes a copy of followUp, which
            // leaves the original usable for SinCamara below if the start fails.
            engine::Ref<Codigo_qr> self(this);
            scanner->onReady = [self, followUp] {
                if (self) self->CamaraLista(followUp);
            };
            // Stored before the camera starts, because CamaraLista returns at once when Scanner is
            // empty and a ready callback during StartCamera would be lost.
            Scanner = scanner;
            if (!scanner->StartCamera()) throw std::runtime_error("the decoder's camera does not start");
            return;
        } catch (const std::exception& e) {
            engine::LogError("Codigo_qr: the camera cannot start: {}", e.what());
            // A decoder that failed to start must not stay in Scanner, or FixedUpdate would go on
            // updating it. Control then falls through to the no-camera popup.
            if (Scanner) Scanner->Destroy();
            Scanner.reset();
        }
    }
    SinCamara(std::move(followUp));
}

void Codigo_qr::PermisoDenegado(Accion followUp, bool concedido) {
    engine::Ref<Codigo_qr> self(this);
    auto abrirConfiguracion = [self, followUp] {
        engine::device::Permissions::Get().OpenSettingsPage();
        // The player may grant it there: ask again when the app comes back.
        if (!self) return;
        // Both members are needed: the flag tells OnApplicationPause that this return comes from
        // the settings page, and the stored action lets the new attempt continue where the denied
        // one stopped.
        self->m_pendienteAlVolver = followUp;
        self->m_enConfiguracion = true;
    };
    if (altaMaquina) {
        altaMaquina->Panel_msg_alt_maq(true, "Se necesita el permiso para poder acceder a la camara.",
                                       {"Salir del Juego", "Abrir Configuracion"},
                                       {[] { engine::Application::Quit(); }, abrirConfiguracion}, {true, true}, false);
    }
    engine::LogInfo("Permission state: {}", concedido ? "Granted" : "Denied");
}

void Codigo_qr::SinCamara(Accion followUp) {
    if (Image) Image->color = engine::ui::Color{0, 0, 0, 1};
    engine::Ref<Alta_maquina> alta = altaMaquina;
    // The follow-up runs only if the player chooses to continue, and the popup is hidden after it.
    // Both captures are independent of this component.
    auto continuar = [alta, followUp] {
        if (followUp) followUp();
        if (alta && alta->panel_msg_alt_maq) alta->panel_msg_alt_maq->SetActive(false);
    };
    if (alta) {
        alta->Panel_msg_alt_maq(true, "No se puede iniciar la camara", {"Salir del Juego", "Continuar igual"},
                                {[] { engine::Application::Quit(); }, continuar}, {true, true}, false);
    }
}

void Codigo_qr::OnApplicationPause(bool paused) {
    // Ordinary returns to the app leave the camera alone. The pending state is emptied before the
    // new attempt, and a second refusal shows the permission popup again.
    if (paused || !m_enConfiguracion) return;
    Accion followUp = std::move(m_pendienteAlVolver);
    m_enConfiguracion = false;
    m_pendienteAlVolver = nullptr;
    Iniciar_Camera(std::move(followUp));
}

// The decoder's camera shows its first picture.
void Codigo_qr::CamaraLista(const Accion& followUp) {
    if (!Scanner) return;
    const auto& cuadro = Scanner->Texture();
    // The texture object is created once and reused by later starts; MostrarCuadro fills it before
    // it is given to the image.
    if (!m_textura) m_textura = std::make_shared<engine::ui::Texture>();
    m_textura->name = "camara_qr";
    MostrarCuadro();
    if (Image) {
        Image->texture = m_textura;
        Image->color = engine::ui::Color{1, 1, 1, 1};
        // The preview turns against the reported rotation: 90 degrees gives -90.
        Image->gameObject()->transform().localRotationZ = -static_cast<float>(Scanner->RotationDegrees());
        engine::ui::FitPreviewToPicture(Image->gameObject(), m_anchoBase, cuadro.width, cuadro.height, kMargenVista);
    }
    // The due test is a strict "less than", so the scan starts on the first fixed update at which
    // the clock has moved past this moment.
    RestartTime = engine::Time::realtimeSinceStartup();
    if (followUp) followUp();
}

void Codigo_qr::MostrarCuadro() {
    if (!Scanner || !m_textura) return;
    const auto& cuadro = Scanner->Texture();
    // An empty frame leaves the previous picture in place instead of blanking the preview.
    if (cuadro.Empty()) return;
    m_textura->width = cuadro.width;
    m_textura->height = cuadro.height;
    m_textura->rgba = cuadro.pixels;
}

// --- scanning ------------------------------------------------------------------------------------------

void Codigo_qr::FixedUpdate() {
    if (Scanner) {
        // Held here: a read may stop the scanner while its update is still on the stack.
        std::shared_ptr<engine::media::QrScanner> scanner = Scanner;
        scanner->Update();
        // The update may have stopped or replaced the decoder, in which case its picture is no
        // longer wanted.
        if (Scanner == scanner && scanner->IsReady()) MostrarCuadro();
    }
    // A read at 12.0 s sets 13.0, and the first fixed update after that starts the scan; 0 means
    // that none is due.
    if (RestartTime != 0 && RestartTime < engine::Time::realtimeSinceStartup()) {
        StartScanner();
        RestartTime = 0;
    }
}

void Codigo_qr::StartScanner() {
    // A restart that comes due after a stop has no decoder left to scan with.
    if (!Scanner) return;
    engine::Ref<Codigo_qr> self(this);
    Scanner->Scan([self](const std::string& /*format*/, const std::string& texto) {
        if (self) self->Leido(texto);
    });
}

void Codigo_qr::Leido(const std::string& texto) {
    if (Scanner) Scanner->StopScan();
    text_value_scan = texto;
    // Assigned, not added: a second callback for one read must not push the next scan far away.
    RestartTime = engine::Time::realtimeSinceStartup() + kEsperaEntreLecturas;
    if (Audio) Audio->Play();
    // Every read beeps, vibrates and is stored, but a registration needs a non-empty text and an
    // unset flag. The flag is raised before the call, so the next read one second later cannot
    // register again.
    if (!texto.empty() && !estado_scaneo) {
        estado_scaneo = true;
        std::string local = Encrypt::Base64Decode(texto);
        // A decoded "invalido" is still sent on for registration, under the name "qr_invalido".
        if (local == "invalido") local = "qr_invalido";
        if (altaMaquina) altaMaquina->Maquina_generador(local);
    }
    engine::device::Vibration::Vibrate();
}

// --- stop ----------------------------------------------------------------------------------------------

engine::Routine Codigo_qr::StopCamera(Accion followUp) {
    if (Scanner) {
        Scanner->Destroy();
        Scanner.reset();
    }
    // Cancels a scan that is already scheduled. The decoder is gone before the wait begins, so
    // followUp runs with the camera released by this component.
    RestartTime = 0;
    co_await engine::WaitForSeconds(kEsperaAlParar);
    if (followUp) followUp();
}

void Codigo_qr::ClickBack() { StartRoutine(StopCamera({})); }

}  // namespace karuvel
