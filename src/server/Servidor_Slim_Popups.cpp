// The popups of the requests and their refusal and client-fault handlers (Servidor_Slim_Popups.h), and
// the popup operations of the game-server client: the common pair of failure handlers, the update
// prompt, the popup of each screen, the onboarding's error sound and its faults before a request is sent.

#include "server/Servidor_Slim_Popups.h"

#include "core/MessagesDisplay.h"
#include "core/WriteConsole.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/Login.h"
#include "onboarding/Pre_registro.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "wallet/Monedero_class.h"

#include <stdexcept>

namespace karuvel {
namespace popups {

// Index 0 of each pair is the left button and index 1 the right. The right one is shown whatever
// the arguments; conIzquierdo governs only the left. No message is set here: Rechazo and
// FalloCliente fill it in when a failure arrives.
std::shared_ptr<Popup> Nuevo(std::string izquierdo, std::string derecho, Accion accionIzquierdo, Accion accionDerecho,
                             bool conIzquierdo) {
    auto popup = std::make_shared<Popup>();
    popup->t_btn = {std::move(izquierdo), std::move(derecho)};
    popup->btn_event = {std::move(accionIzquierdo), std::move(accionDerecho)};
    popup->show_button = {conIzquierdo, true};
    return popup;
}

// Rewrites an existing popup in place, so a handler can turn a two-button popup into a plain
// notice. The left slot keeps its label but is hidden and gets an empty action; aceptar goes to
// the right slot.
void SoloAceptar(Popup& popup, std::string msg, std::string izquierdo, Accion aceptar) {
    popup.msg = std::move(msg);
    popup.t_btn = {std::move(izquierdo), "Aceptar"};
    popup.btn_event = {Accion(), std::move(aceptar)};
    popup.show_button = {false, true};
}

// Calls mostrar without testing it, unlike PopupPeticion::Mostrar, so the caller must pass a
// callable one.
void Ocultar(const Mostrar& mostrar) { mostrar(false, "", {}, {}, {}, false); }

// Both buttons are hidden, so the user cannot dismiss this popup from it; a later call such as
// Ocultar has to replace it.
void Cargando(const Mostrar& mostrar, const std::string& msg) {
    mostrar(true, msg, {"", ""}, {Accion(), Accion()}, {false, false}, true);
}

// The wallet is looked up when the action runs, not when it is built, so a button pressed after
// the wallet has gone does nothing.
Accion EnMonedero(engine::Ref<Servidor_Slim> servidor, std::function<void(Monedero_class&)> accion) {
    return [servidor, accion] {
        if (servidor && servidor->monedero) accion(*servidor->monedero);
    };
}

// antes is optional and runs before the message is hidden. Without a wallet neither step happens.
Accion CerrarMonedero(engine::Ref<Servidor_Slim> servidor, std::function<void(Monedero_class&)> antes) {
    return EnMonedero(std::move(servidor), [antes](Monedero_class& m) {
        if (antes) antes(m);
        m.OcultarMensaje();
    });
}

void Activar(const engine::Ref<engine::GameObject>& objeto, bool activo) {
    if (objeto) objeto->SetActive(activo);
}

// A refusal must carry "msg". When it can't be read as text this throws, with the refusal code and
// the reason from falla, instead of returning an empty message.
std::string MensajeRechazo(const std::string& error, const Json& data) {
    std::string falla;
    auto msg = engine::json::MemberAsText(data, "msg", &falla);
    if (!msg) throw std::runtime_error("refusal \"" + error + "\" without \"msg\": " + falla);
    return *msg;
}

// The message is stored before preparar runs, so preparar can still replace it or change the
// buttons before the popup is shown. If MensajeRechazo throws, neither preparar nor the popup is
// reached. The handler holds the shared popup, keeping it alive until the answer comes.
void Rechazo(RequestServer& peticion, std::shared_ptr<Popup> popup, Mostrar mostrar, AlRechazar preparar) {
    peticion.onErrorServer = [popup, mostrar, preparar](const std::string& error, const Json& data) {
        popup->msg = MensajeRechazo(error, data);
        if (preparar) preparar(error, data);
        popup->Mostrar(mostrar);
    };
}

// error goes to the console and texto to the user. The panel is switched on before preparar, which
// therefore has the last word on it.
void FalloCliente(RequestServer& peticion, std::shared_ptr<Popup> popup, Mostrar mostrar, Accion preparar) {
    peticion.onInternalClassError = [popup, mostrar, preparar](const std::string& error, const std::string& texto) {
        WriteConsole::Write_Console(Servidor_Slim::debugLogState, error);
        popup->msg = texto;
        popup->show_panel = true;
        if (preparar) preparar();
        popup->Mostrar(mostrar);
    };
}

}  // namespace popups

void Servidor_Slim::PopupPeticion::Mostrar(const PopupRestriction& popup) const {
    if (!popup) {
        engine::LogWarning("Servidor_Slim: no popup to show \"{}\"", msg);
        return;
    }
    popup(show_panel, msg, t_btn, btn_event, show_button, gif);
}

// Changes labels and actions but leaves show_button alone: a popup built by Nuevo with
// conIzquierdo false shows just the descargar button, and "Cancelar" stays hidden.
void Servidor_Slim::PopupActualizar(PopupPeticion& popup, std::string descargar) {
    engine::Ref<Servidor_Slim> self(this);
    popup.t_btn = {"Cancelar", std::move(descargar)};
    popup.btn_event = {[self] {
                           if (self) self->Panel_Actualizar("denegar");
                       },
                       [self] {
                           if (self) self->Panel_Actualizar("actualizar");
                       }};
}

// Both handlers share one popup, and antes runs in either case just before it is shown.
void Servidor_Slim::AsignarFallos(RequestServer& peticion, std::shared_ptr<PopupPeticion> popup,
                                  PopupRestriction mostrar, Accion antes, std::string descargar) {
    engine::Ref<Servidor_Slim> self(this);
    popups::Rechazo(peticion, popup, mostrar, [self, popup, antes, descargar](const std::string& error, const Json&) {
        // The update buttons go in before antes, so antes can still override them.
        if (error == "actualizar" && self) self->PopupActualizar(*popup, descargar);
        if (antes) antes();
    });
    // mostrar and antes are moved only here, after the refusal handler has taken its copies;
    // swapping the two calls would hand it emptied ones.
    popups::FalloCliente(peticion, popup, std::move(mostrar), std::move(antes));
}

// --- the popup of each screen ----------------------------------------------------------------------------

Servidor_Slim::PopupRestriction Servidor_Slim::PopupMonedero() {
    return PopupDe(monedero, &Monedero_class::PanelMsjMonedero, "wallet popup");
}

void Servidor_Slim::OcultarPopupMonedero() {
    if (monedero) popups::Activar(monedero->panel_msg_monedero, false);
}

Servidor_Slim::PopupRestriction Servidor_Slim::PopupAltaMaquina() {
    return PopupDe(altaMaquina, &Alta_maquina::Panel_msg_alt_maq, "machine-registration screen");
}

Servidor_Slim::PopupRestriction Servidor_Slim::PopupLogin() {
    return PopupDe(login, &Login::Panel_msg_login, "login screen");
}

Servidor_Slim::PopupRestriction Servidor_Slim::PopupPreRegistro() {
    return PopupDe(preRegistro, &Pre_registro::Panel_msg_pre_regist, "first screen");
}

// --- the onboarding's failures ---------------------------------------------------------------------------

void Servidor_Slim::SonidoError() {
    if (login && login->sonido_error) login->sonido_error->Play();
}

// Wraps SonidoError as an action that can serve as the antes of AsignarFallos.
Servidor_Slim::Accion Servidor_Slim::SonarError() {
    engine::Ref<Servidor_Slim> self(this);
    return [self] {
        if (self) self->SonidoError();
    };
}

// An empty result means the user has already been told of the failure, so the caller only has to
// give up sending. Exceptions not derived from std::exception pass through.
std::optional<engine::net::HttpForm> Servidor_Slim::Formulario(
    PopupPeticion& popup, const PopupRestriction& mostrar, const std::function<void(engine::net::HttpForm&)>& llenar) {
    engine::net::HttpForm form;
    try {
        llenar(form);
    } catch (const std::exception& e) {
        SonidoError();
        popup.msg = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
        popup.Mostrar(mostrar);
        WriteConsole::Write_Console(debugLogState, e);
        return std::nullopt;
    }
    return form;
}

}  // namespace karuvel
