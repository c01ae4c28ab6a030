#include "core/UnknownEvent.h"
#include "onboarding/Alta_maquina.h"

#include "core/Config.h"
#include "core/MessagesDisplay.h"
#include "machine/db.h"
#include "onboarding/Codigo_qr.h"
#include "onboarding/Login.h"
#include "onboarding/PopupOnboarding.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"

#include <stdexcept>

namespace karuvel {
namespace {

void Activar(const engine::Ref<engine::GameObject>& objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

// Tall screens fit the reference width; wider ones its height.
void AjustarCanvas(const engine::Ref<engine::GameObject>& canvas, float factor) {
    if (!canvas) return;
    if (auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>()) scaler->matchWidthOrHeight = factor;
}

}  // namespace

Alta_maquina::Alta_maquina() {
    // The loading routine is bound under PopupOnboarding's own constant instead of a literal, so
    // that the name cannot drift apart between the two classes.
    Bind(PopupOnboarding::kRutinaCarga, &Alta_maquina::Gif_cargando);
    Bind("LoginApp", &Alta_maquina::LoginApp);
    Bind("Maquina_virtual", &Alta_maquina::Maquina_virtual);
    Bind("Alta_completada", &Alta_maquina::Alta_completada);
    Bind("Cancelar", &Alta_maquina::Cancelar);
    Bind("desactivar_panel", &Alta_maquina::desactivar_panel);
}

void Alta_maquina::Awake() {
    if (engine::GameObject* persistente = engine::Find("dontDestroy")) config = persistente->GetComponent<Config>();
    // A missing Config is tolerated: Maquina_virtual then registers with an empty venue.
    if (!config) engine::LogWarning("Alta_maquina: no Config on \"dontDestroy\"");
    servidor = GetComponent<Servidor_Slim>();
    db = GetComponent<karuvel::db>();
    codigoQr = GetComponent<Codigo_qr>();
    login = GetComponent<Login>();
}

void Alta_maquina::Start() {
    const int alto = engine::Screen::height();
    const float proporcion = alto > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(alto) : 0.0f;
    const float factor = proporcion <= 0.5f ? 0.0f : 1.0f;
    AjustarCanvas(canvas_alta_maquina, factor);
    AjustarCanvas(canvas_login, factor);
    AjustarCanvas(canvas_pre_registrado, factor);

    if (panel_msg_alt_maq) {
        if (auto* fondo = panel_msg_alt_maq->GetComponent<engine::ui::Image>())
            fondo->color = engine::ui::Color{0, 0, 0, 1};
    }
    LoginApp();
}

void Alta_maquina::SonidoBoton() {
    if (sonido_boton) sonido_boton->Play();
}

// --- popup ---------------------------------------------------------------------------------------------

void Alta_maquina::Panel_msg_alt_maq(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                                     const std::vector<Accion>& btn_event, const std::vector<bool>& show_button,
                                     bool gif) {
    if (!login) {
        engine::LogWarning("Alta_maquina: no login screen to show \"{}\"", msg);
        return;
    }
    // The popup is rebuilt from Login's references on each call and keeps no state here. The three
    // lists run in parallel: text, action and visibility of one button share a position, as with
    // "Atras" at 0 and "Reintentar" at 1 in Maquina_generador.
    PopupOnboarding popup;
    popup.panel = login->panel_msg_login;
    popup.texto = login->texto_msg_login;
    popup.txt_gif = login->txt_gif;
    popup.btn_left = login->btn_left_msg;
    popup.btn_right = login->btn_right_msg;
    popup.alturaTexto = kAlturaTextoConBoton;
    popup.regla = PopupOnboarding::Regla::AlgunBoton;
    popup.Mostrar(*this, show_panel, msg, t_btn, btn_event, show_button, gif);
}

engine::Routine Alta_maquina::Gif_cargando() {
    // Without a login screen an empty image reference is passed, so the routine can still be
    // created.
    return Servidor_Slim::AnimacionCarga(servidor, login ? login->img_gif : engine::Ref<engine::ui::RawImage>());
}

// --- app and machine login -----------------------------------------------------------------------------

void Alta_maquina::LoginApp() {
    Panel_msg_alt_maq(true, "Cargando...", {}, {}, {}, true);
    if (servidor) servidor->StartLoginApp();
    else engine::LogWarning("Alta_maquina: no game-server client for the app login");
}

void Alta_maquina::Login_maquina(int idJuego) {
    Panel_msg_alt_maq(true, "Cargando...", {}, {}, {}, true);
    if (servidor) servidor->StartPost_login_maquina(idJuego);
    else engine::LogWarning("Alta_maquina: no game-server client for the machine login");
}

void Alta_maquina::EstadoBotonesTipoJuegos(int idJuego) {
    const int indice = idJuego - 1;
    // Game type 3 uses index 2, and type 0 becomes -1 and is refused. The size is cast to int so
    // that the comparison stays signed.
    if (indice < 0 || indice >= static_cast<int>(btnTiposJuegos.size()) || !btnTiposJuegos[indice]) {
        engine::LogWarning("Alta_maquina: no button for game type {}", idJuego);
        return;
    }
    // Uses find because operator[] would insert the missing id. A type that the map does not list
    // counts as unavailable, and its button is disabled.
    auto disponible = juegosDisponibles.find(idJuego);
    btnTiposJuegos[indice]->interactable = disponible != juegosDisponibles.end() && disponible->second;
}

void Alta_maquina::ElegirMoneda(const std::string& evento) {
    if (evento == "guaranies") {
        Activar(panelElegirMoneda, false);
        Activar(panelTiposJuegosGuaranies, true);
    } else if (evento == "dolares") {
        Activar(panelElegirMoneda, false);
        Activar(panelTiposJuegosDolares, true);
    } else if (evento == "atrasGuaranies") {
        Activar(panelTiposJuegosGuaranies, false);
        Activar(panelElegirMoneda, true);
    } else if (evento == "atrasDolares") {
        Activar(panelTiposJuegosDolares, false);
        Activar(panelElegirMoneda, true);
    } else {
        LogUnknownEvent(*this, "ElegirMoneda", evento);
    }
}

// --- machine registration ------------------------------------------------------------------------------

void Alta_maquina::Maquina_virtual() {
    SonidoBoton();
    // This path uses no scan, so the text of an earlier one is dropped before registering.
    if (codigoQr) codigoQr->text_value_scan.clear();
    Maquina_generador(config ? config->localDefault : std::string());
}

void Alta_maquina::Maquina_generador(const std::string& local) {
    // The loading view goes up first, so that a request that fails at once replaces it.
    Panel_msg_alt_maq(true, "Ingresando...", {}, {}, {}, true);
    // Missing prerequisites are thrown so that they end in the same retry popup as an exception
    // raised while the request is being started. What the server answers later does not pass
    // through this catch.
    try {
        auto codigo = Config::CodMaquina();
        if (!codigo) throw std::runtime_error("no device code");
        if (!servidor) throw std::runtime_error("no game-server client");
        servidor->StartPost_regis_alta_maquina(*codigo, Config::MachinePassword(), local);
    } catch (const std::exception& e) {
        engine::LogError("Alta_maquina: the machine registration cannot start: {}", e.what());
        // The buttons may be pressed long after this call has returned, so their actions hold a
        // reference and test it. The retry also keeps its own copy of the venue and repeats the
        // attempt with the same value.
        engine::Ref<Alta_maquina> self(this);
        Panel_msg_alt_maq(true, MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch), {"Atras", "Reintentar"},
                          {[self] {
                               if (self) self->Panel_msg_alt_maq(false, "", {}, {}, {}, false);
                           },
                           [self, local] {
                               if (self) self->Maquina_generador(local);
                           }},
                          {true, true}, false);
    }
}

void Alta_maquina::Panel_confirmacion(const std::string& evento) {
    if (evento == "abrir") {
        if (codigoQr) codigoQr->estado_scaneo = true;
        Activar(panel_confir_maquina, true);
    } else if (evento == "cerrar") {
        Activar(panel_confir_maquina, false);
    } else {
        LogUnknownEvent(*this, "Panel_confirmacion", evento);
    }
}

void Alta_maquina::Alta_completada() {
    Activar(canvas_alta_maquina, false);
    Activar(canvas_login, true);
}

// --- scene-bound ---------------------------------------------------------------------------------------

void Alta_maquina::Panel_Actualizar(const std::string& evento) {
    if (evento != "actualizar" && evento != "denegar") {
        LogUnknownEvent(*this, "Panel_Actualizar", evento);
        return;
    }
    // The client opens only absolute http and https addresses and logs any other.
    if (servidor) servidor->Panel_Actualizar(evento);
    else if (evento == "denegar") engine::Application::Quit();
}

void Alta_maquina::Cancelar() {
    SonidoBoton();
    engine::Application::Quit();
}

void Alta_maquina::desactivar_panel() {
    // Hides the shared popup directly instead of going through Panel_msg_alt_maq, and empties its
    // label so that the old message does not linger.
    if (!login) return;
    Activar(login->panel_msg_login, false);
    if (login->texto_msg_login) login->texto_msg_login->text.clear();
}

}  // namespace karuvel
