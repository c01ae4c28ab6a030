// The account screens of the wallet: the account menu, the account state with its name and colour,
// the personal-data form, the password form, and the verification with a photo of the identity
// document. The occasional player has no account data to change.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/ISO3166.h"
#include "core/PreFabs.h"
#include "core/UnknownEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/media/CameraTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "server/Servidor_Slim.h"
#include "wallet/Camera_Device.h"
#include "wallet/Monedero_class.h"

namespace karuvel {
namespace {

// Accepts an unset reference, so the panel switches in this class need no null checks of their
// own.
void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

// A field that is not set reads as empty text, which the forms below then refuse as a field left
// blank.
std::string TextoDe(const engine::Ref<engine::ui::InputField>& campo) { return campo ? campo->text() : std::string(); }

}  // namespace

// Opening hides both the options and the configuration panel, but closing brings back only the
// options, whichever of the two was showing before.
void Monedero_class::PanelCuenta(const std::string& evento) {
    if (evento == "abrir") {
        Mostrar(panel_opciones, false);
        Mostrar(panelConfiguracion, false);
        Mostrar(panelCuenta, true);
    } else if (evento == "cerrar") {
        Mostrar(panelCuenta, false);
        Mostrar(panel_opciones, true);
    } else {
        LogUnknownEvent(*this, "PanelCuenta", evento);
    }
}

// One level below PanelCuenta: closing returns to the account menu, not to the options. Opening
// only swaps the panels; the state text and colour are filled in by VerificarEstadoCuenta.
void Monedero_class::PanelEstadoCuenta(const std::string& evento) {
    if (evento == "abrir") {
        Mostrar(panelCuenta, false);
        Mostrar(panelEstadoCuenta, true);
    } else if (evento == "cerrar") {
        Mostrar(panelEstadoCuenta, false);
        Mostrar(panelCuenta, true);
    } else {
        LogUnknownEvent(*this, "PanelEstadoCuenta", evento);
    }
}

void Monedero_class::VerificarEstadoCuenta() {
    // With no data object the account counts as state 0, the same fallback that Cuenta_Verificada
    // uses.
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    int estado = datos ? datos->estadoUsuario : 0;
    // A state the wallet does not know reads as not validated.
    if (!keyEstadoUsuario.contains(estado)) {
        engine::LogWarning("Monedero_class: unknown account state {}", estado);
        estado = 0;
    }
    // Verification can be started from every known state except 1, where it is already in process,
    // and 3, where it is done. A rejected photo (state 2) therefore leaves the button usable for
    // another try.
    if (btnActivarCuenta) btnActivarCuenta->interactable = estado != 1 && estado != 3;
    if (inputEstadoCuenta) {
        // Only keyEstadoUsuario has been checked for this state. The colour table is read with
        // at() too, so a state added to one table must be added to the other, and both must keep
        // an entry for 0.
        inputEstadoCuenta->SetText(keyEstadoUsuario.at(estado));
        if (auto* imagen = inputEstadoCuenta->GetComponent<engine::ui::Image>())
            imagen->color = keyEstadoUsuarioColor.at(estado);
    }
}

void Monedero_class::Volver_Menu() {
    engine::ui::EventSystem* sistema = engine::ui::EventSystem::current();
    // The panel to close is found through the button just pressed, which is the selected object of
    // the event system. One handler can thus serve several panels, provided each back button is a
    // direct child of the panel it closes.
    engine::GameObject* pulsado = sistema ? sistema->currentSelectedGameObject() : nullptr;
    if (!pulsado) {
        engine::LogWarning("Monedero_class: back pressed with nothing selected");
        return;
    }
    // The camera's back button is recognised by its object name, so renaming that object would
    // leave the camera running after its panel closes.
    if (pulsado->name() == "Atras_cam" && cameraDevice) cameraDevice->Stop_Camera({});
    if (engine::GameObject* panel = pulsado->parent()) panel->SetActive(false);
    Mostrar(panel_opciones, true);
}

void Monedero_class::ObtenerDinero(const std::string& /*evento*/) {}

std::string Monedero_class::CodigoPaisSeleccionado() const {
    // An empty result means no dropdown, or no country of the chosen name with a dial code.
    // Callers then work without a prefix.
    if (!phoneNumberCountry) return {};
    const std::string elegido = phoneNumberCountry->selectedText();
    std::string codigo;
    // The last country of that name wins, as the table lists a few names twice.
    for (const ISO3166Country& pais : ISO3166::GetCollection())
        if (pais.Name == elegido && !pais.DialCodes.empty()) codigo = pais.DialCodes[0];
    return codigo;
}

void Monedero_class::Panel_Datos_personales(const std::string& evento) {
    // The check stands before the event is read, so for the occasional player even "cerrar" does
    // nothing.
    if (EsJugadorOcasional()) return;
    engine::Ref<Monedero_class> self(this);
    // Builds the button actions that call this method again with another event. They run after
    // this call has returned, hence the reference tested before use. Only the pointer to the word
    // is kept, not its text, so pass string literals.
    auto conEvento = [self](const char* palabra) -> Accion {
        return [self, palabra] {
            if (self) self->Panel_Datos_personales(palabra);
        };
    };
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (evento == "abrir") {
        Mostrar(panel_datos_personales, true);
        Mostrar(panelCuenta, false);
        Mostrar(panelConfiguracion, false);
        const User usuario = datos ? datos->GetUser() : User{};
        if (inputNickname) inputNickname->SetText(usuario.nickname);
        // The result depends on the country selected at this moment, so the dropdown must be set
        // before the form opens.
        const std::string telefono = Servidor_Slim::NormalizarTelefono(usuario.telfUsu, CodigoPaisSeleccionado());
        if (input_telefono_update) {
            input_telefono_update->SetText(telefono);
            // The phone is shown but cannot be typed over, so "aceptar_actualizar" sends back the
            // number filled in here.
            input_telefono_update->interactable = false;
        }
        if (input_email) input_email->SetText(usuario.emailUsu);
        const int estado = datos ? datos->estadoUsuario : 0;
        // From the moment the data is being verified (1) or is verified (3), and also in state 4,
        // these two toggles are locked.
        if (estado == 1 || estado == 3 || estado == 4) {
            if (masculino) masculino->interactable = false;
            if (femenino) femenino->interactable = false;
        }
    } else if (evento == "cerrar") {
        OcultarMensaje();
        Mostrar(panel_datos_personales, false);
        Mostrar(panelCuenta, true);
    } else if (evento == "aceptar_actualizar") {
        const std::string nickname = TextoDe(inputNickname);
        const std::string telefono = TextoDe(input_telefono_update);
        const std::string email = TextoDe(input_email);
        // This test must come before the number is built, because telefono[0] below relies on the
        // text not being empty.
        if (telefono.empty() || email.empty() || nickname.empty()) {
            // Texts, actions and flags match by position: "Volver al Menu" leaves the form, while
            // "Aceptar" only hides the message and keeps what was typed.
            PanelMsjMonedero(true, "¡No deje los campos vacios!", {"Volver al Menu", "Aceptar"},
                             {conEvento("cerrar"), conEvento("cerrar_mensaje")}, {true, true}, false);
        } else if (PreFabs::CheckFormatEmail(email)) {
            const std::string codigo = CodigoPaisSeleccionado();
            // One leading zero gives way to the dial code: code "595" with "0981123456" sends
            // "595981123456". Only the first zero goes, and a number without one is appended
            // whole.
            const std::string enviar = codigo + (telefono[0] == '0' ? telefono.substr(1) : telefono);
            if (servidor) servidor->StartPost_cambiar_datos_per(enviar, email, nickname);
            else engine::LogWarning("Monedero_class: no game-server client for the personal data");
            MostrarCargando("Actualizando...");
        } else {
            // A single button is wanted, so the first position is filled with an empty text, an
            // empty action and a false flag.
            PanelMsjMonedero(true, "Correo electronico invalido", {"", "Aceptar"},
                             {Accion(), conEvento("cerrar_mensaje")}, {false, true}, false);
        }
    } else if (evento == "cerrar_mensaje") {
        OcultarMensaje();
    } else {
        LogUnknownEvent(*this, "Panel_Datos_personales", evento);
    }
}

void Monedero_class::Panel_Cambiar_Contasena(const std::string& evento) {
    if (EsJugadorOcasional()) return;
    engine::Ref<Monedero_class> self(this);
    auto conEvento = [self](const char* palabra) -> Accion {
        return [self, palabra] {
            if (self) self->Panel_Cambiar_Contasena(palabra);
        };
    };
    if (evento == "abrir") {
        Mostrar(panel_cambiar_contrasena, true);
        Mostrar(panelCuenta, false);
    } else if (evento == "cerrar") {
        // The fields are emptied on leaving, so that no password is still there when the form is
        // opened again.
        for (auto* campo : {input_old_password.Get(), input_new_password.Get(), input_repeat_password.Get()})
            if (campo) campo->SetText("");
        OcultarMensaje();
        Mostrar(panel_cambiar_contrasena, false);
        Mostrar(panelCuenta, true);
    } else if (evento == "aceptar_cambios") {
        const std::string viejo = TextoDe(input_old_password);
        const std::string nuevo = TextoDe(input_new_password);
        const std::string repetido = TextoDe(input_repeat_password);
        // Stays null while the input is acceptable; otherwise it holds the text to show, and
        // nothing is sent.
        const char* rechazo = nullptr;
        // Blank fields are tested first, since two blank new passwords would pass as equal.
        if (viejo.empty() || nuevo.empty() || repetido.empty()) rechazo = "¡Complete todos los campos!";
        else if (nuevo != repetido) rechazo = "¡Contraseñas No Coinciden!";
        if (rechazo) {
            PanelMsjMonedero(true, rechazo, {"Volver al Menu", "Aceptar"},
                             {conEvento("cerrar"), conEvento("cerrar_mensaje")}, {true, true}, false);
            return;
        }
        // The repeated password has done its work in the comparison and is not sent.
        if (servidor) servidor->StartPost_cam_contra(viejo, nuevo);
        else engine::LogWarning("Monedero_class: no game-server client for the password");
        MostrarCargando("Actualizando...");
    } else if (evento == "cerrar_mensaje") {
        OcultarMensaje();
    } else {
        LogUnknownEvent(*this, "Panel_Cambiar_Contasena", evento);
    }
}

// --- verification --------------------------------------------------------------------------------

void Monedero_class::ActivarCuenta(const std::string& evento) {
    if (evento == "abrir") {
        engine::Ref<Monedero_class> self(this);
        // No panel changes yet: PasoCamara is handed over as the follow-up and switches the panels
        // once the camera runs. If the camera never starts, the player stays on the current
        // screen.
        AbrirCamara([self] {
            if (self) self->PasoCamara(true);
        });
    } else if (evento == "cerrar") {
        Mostrar(panelEstadoCuenta, false);
        Mostrar(panel_camara, false);
        Mostrar(panel_opciones, true);
    } else {
        LogUnknownEvent(*this, "ActivarCuenta", evento);
    }
}

void Monedero_class::AbrirCamara(Accion followUp) {
    // Without a camera component the follow-up is dropped, so the panels stay as they are.
    if (!cameraDevice) {
        engine::LogWarning("Monedero_class: no camera component");
        return;
    }
    cameraDevice->Iniciar_Camera(std::move(followUp));
}

// Once the preview plays: the camera panel comes up with its send check.
void Monedero_class::PasoCamara(bool ocultarConfiguracion) {
    engine::Ref<Monedero_class> self(this);
    if (btn_panel_camara) {
        // This step runs at each opening of the camera. If the old listeners stayed, one press
        // after the third opening would send the verification three times.
        btn_panel_camara->onClick.RemoveAllListeners();
        btn_panel_camara->onClick.AddListener([self] {
            if (!self) return;
            // A preview that no longer plays has been paused on the photo just taken.
            Camera_Device* camara = self->cameraDevice.Get();
            // A missing preview counts as paused too, so the pause alone does not prove a photo.
            // The next test also asks for image bytes, and can read them because pausada is only
            // true when camara is set.
            const bool pausada = camara && !(camara->backCam && camara->backCam->isPlaying());
            if (pausada && !camara->bytes_image.empty()) {
                if (self->servidor) self->servidor->StartVerificacionDatos();
            } else {
                self->Aviso("Tome una foto a tu Documento de identidad");
            }
        });
    }
    Mostrar(panel_opciones, false);
    // ActivarCuenta passes true; Cuenta_Verificada passes false and leaves the configuration panel
    // as it was.
    if (ocultarConfiguracion) Mostrar(panelConfiguracion, false);
    Mostrar(panel_camara, true);
    // Needed when coming from Cuenta_Verificada, whose "Aceptar" starts the camera without hiding
    // its own message.
    OcultarMensaje();
}

// Not a plain query: in states 0, 1 and 2 it also puts up a message that explains the refusal.
// Only state 3 gives true, so an account whose data is absent is refused like a new one.
bool Monedero_class::Cuenta_Verificada() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    const int estado = datos ? datos->estadoUsuario : 0;
    engine::Ref<Monedero_class> self(this);
    const Accion ocultar = [self] {
        if (self) self->OcultarMensaje();
    };
    const Accion camara = [self] {
        if (self)
            self->AbrirCamara([self] {
                if (self) self->PasoCamara(false);
            });
    };
    switch (estado) {
        case 0:
            PanelMsjMonedero(true, "Para continuar debe de verificar sus datos.", {"Cancelar", "Aceptar"},
                             {ocultar, camara}, {true, true}, false);
            return false;
        case 1:
            PanelMsjMonedero(true, "Datos de usuario en proceso de verificacion", {"", "Aceptar"}, {Accion(), ocultar},
                             {false, true}, false);
            return false;
        case 2:
            // No cancel button here: "Aceptar" leads straight to the camera for the new photo.
            PanelMsjMonedero(true,
                             "La foto de su documento no ha sido aceptada.\n Debe volver a tomar una nueva foto de su "
                             "documento de identidad",
                             {"", "Aceptar"}, {Accion(), camara}, {false, true}, false);
            return false;
        case 3:
            return true;
        default:
            // Any other state is refused without a message.
            return false;
    }
}

}  // namespace karuvel
