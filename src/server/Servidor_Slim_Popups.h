#pragma once
// The popups of the game-server client's requests, and what a request does with a refusal and with a
// client fault. Every request builds its popup and sets its two failure handlers from here; what one
// road shows differently from another (captions, which buttons, a sound, the light of a double-up) is
// what it passes in; a code that shows no popup at all (the machine login's unknown machine) is taken
// before the kit's handler, which still handles every other. The popup operations of Servidor_Slim itself
// (AsignarFallos, PopupActualizar, the screens' popups) are in Servidor_Slim_Popups.cpp with these.
// Included by the Servidor_Slim_*.cpp files only.

#include "server/Servidor_Slim.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class GameObject;
}

namespace karuvel {
class Monedero_class;
}

namespace karuvel::popups {

using Json = engine::json::Json;
using Accion = Servidor_Slim::Accion;
using Popup = Servidor_Slim::PopupPeticion;
using Mostrar = Servidor_Slim::PopupRestriction;

// A request's popup with its two captions and the action of each; the left button is hidden when
// `conIzquierdo` is false.
std::shared_ptr<Popup> Nuevo(std::string izquierdo, std::string derecho, Accion accionIzquierdo, Accion accionDerecho,
                             bool conIzquierdo = true);

// The popup becomes `msg` with only its right button, "Aceptar", which runs `aceptar`; `izquierdo` is the
// caption the hidden left button keeps.
void SoloAceptar(Popup& popup, std::string msg, std::string izquierdo, Accion aceptar);

// A popup through its call shape: hidden, or in its loading view with `msg`.
void Ocultar(const Mostrar& mostrar);
void Cargando(const Mostrar& mostrar, const std::string& msg);

// A popup button that works on the scene's wallet while the client and the wallet are both there.
Accion EnMonedero(engine::Ref<Servidor_Slim> servidor, std::function<void(Monedero_class&)> accion);
// A popup button that closes the wallet's popup, after `antes` (may be empty) on the wallet.
Accion CerrarMonedero(engine::Ref<Servidor_Slim> servidor, std::function<void(Monedero_class&)> antes = {});

// An action on a screen while it is there (nothing once it is gone): a method of the screen, or a
// callable that takes the screen.
template <class Pantalla, class Hacer>
Accion EnPantalla(engine::Ref<Pantalla> pantalla, Hacer hacer) {
    return [pantalla, hacer] {
        if (pantalla) std::invoke(hacer, *pantalla.Get());
    };
}

// An object of a screen shown or hidden, when the screen has it.
void Activar(const engine::Ref<engine::GameObject>& objeto, bool activo);

// The "msg" of a refusal. A refusal without a text to show is a fault of the reply: it throws, and the
// request shows its client fault.
std::string MensajeRechazo(const std::string& error, const Json& data);

// What a road does to its popup on a refusal, before the popup shows: gets the refusal's code and data.
using AlRechazar = std::function<void(const std::string& error, const Json& data)>;

// The refusal handler: the popup shows the refusal's "msg", after `preparar` (may be empty).
void Rechazo(RequestServer& peticion, std::shared_ptr<Popup> popup, Mostrar mostrar, AlRechazar preparar = {});

// The client-fault handler: the reason goes to the diagnostic output, and the popup shows the client
// text (also when a reply that failed part way had hidden it), after `preparar` (may be empty).
void FalloCliente(RequestServer& peticion, std::shared_ptr<Popup> popup, Mostrar mostrar, Accion preparar = {});

}  // namespace karuvel::popups
