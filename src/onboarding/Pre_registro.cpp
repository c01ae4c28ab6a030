/*
 * Lets the player start at once with the device's own credentials or move on to the login canvas.
 * Jugador_ocasional shows the loading popup, then hands the sign-in to Servidor_Slim; an exception
 * on the way turns the popup into a message with a way back and a retry. The popup's content goes
 * through Panel_msg_pre_regist, which fills a fresh PopupOnboarding from the fields on each call.
 * Awake has to run before a sign-in, since it finds the server client.
 */
#include "onboarding/Pre_registro.h"

#include "core/Config.h"
#include "core/MessagesDisplay.h"
#include "machine/db.h"
#include "onboarding/PopupOnboarding.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"

#include <stdexcept>

namespace karuvel {

Pre_registro::Pre_registro() {
    // Mostrar starts and stops the loading animation by this name, so the binding uses the popup's
    // own constant.
    Bind(PopupOnboarding::kRutinaCarga, &Pre_registro::Gif_cargando);
    Bind("Jugador_ocasional", &Pre_registro::Jugador_ocasional);
    Bind("Registrarse", &Pre_registro::Registrarse);
    Bind("Ocultar_panel_error", &Pre_registro::Ocultar_panel_error);
}

void Pre_registro::Awake() {
    servidor = GetComponent<Servidor_Slim>();
    db = GetComponent<karuvel::db>();
}

void Pre_registro::SonidoBoton() {
    if (sonido_boton) sonido_boton->Play();
}

void Pre_registro::Panel_msg_pre_regist(bool show_panel, const std::string& msg, const std::vector<std::string>& t_btn,
                                        const std::vector<Accion>& btn_event, const std::vector<bool>& show_button,
                                        bool gif) {
    PopupOnboarding popup;
    popup.panel = panel_msg_pr_regis;
    popup.texto = texto_msg_pre_regist;
    popup.txt_gif = txt_gif;
    popup.btn_left = btn_left_msg;
    popup.btn_right = btn_right_msg;
    popup.alturaTexto = kAlturaTextoConBotones;
    // The text rises to 60 only when both buttons show; with one button or none it sits at 0.
    popup.regla = PopupOnboarding::Regla::AmbosBotones;
    popup.Mostrar(*this, show_panel, msg, t_btn, btn_event, show_button, gif);
}

engine::Routine Pre_registro::Gif_cargando() { return Servidor_Slim::AnimacionCarga(servidor, img_gif); }

// The device itself signs in: its code as the user id, the machine password, and no location.
void Pre_registro::Jugador_ocasional() {
    SonidoBoton();
    if (panel_msg_pr_regis) panel_msg_pr_regis->SetActive(true);
    // The loading view goes up before the request starts, so that a request that fails at once
    // replaces it instead of being covered by it.
    Panel_msg_pre_regist(true, "Ingresando...", {}, {}, {}, true);
    // An absent device code or server client is thrown, so it ends in the same handler as an
    // exception from the request call and the player is not left on the loading view.
    try {
        auto codigo = Config::CodMaquina();
        if (!codigo) throw std::runtime_error("no device code");
        if (!servidor) throw std::runtime_error("no game-server client");
        servidor->StartPost_Login_usu(Config::MachinePassword(), *codigo, "jugador_ocasional", 0, 0);
    } catch (const std::exception& e) {
        engine::LogError("Pre_registro: the occasional player cannot sign in: {}", e.what());
        // The button actions outlive this call, so they hold a Ref and test it when pressed
        // instead of using a bare this.
        engine::Ref<Pre_registro> self(this);
        Panel_msg_pre_regist(true, MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch), {"Atras", "Reintentar"},
                             {[self] {
                                  if (self) self->Ocultar_panel_error();
                              },
                              [self] {
                                  if (self) self->Jugador_ocasional();
                              }},
                             {true, true}, false);
    }
}

void Pre_registro::Registrarse() {
    SonidoBoton();
    if (canvas_pre_registrado) canvas_pre_registrado->SetActive(false);
    if (canvas_login) canvas_login->SetActive(true);
}

void Pre_registro::Ocultar_panel_error() {
    SonidoBoton();
    Panel_msg_pre_regist(false, "", {}, {}, {}, false);
    // Hiding returns before Mostrar touches the message text, so the old error is cleared here.
    if (texto_msg_pre_regist) texto_msg_pre_regist->text.clear();
}

}  // namespace karuvel
