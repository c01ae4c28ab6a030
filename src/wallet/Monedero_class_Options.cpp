// Options of the wallet: the settings panel (leave the app, change the bet value), the links panel,
// the pay-table viewer, the terms panel with the acceptance of the current versions, the support form,
// log-out, and the contact texts of the load and withdrawal panels, which the balance reply brings as
// HTML.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/UnknownEvent.h"
#include "core/WebsocketSharp.h"
#include "machine/creditoPremio.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/JsonText.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <algorithm>

namespace karuvel {
namespace {

// Turns button presses into panel switches, dialogs and calls to the server client, the web view
// or the saved preferences. The handlers that take an event word compare it with the words they
// know and log one they don't. Panels are mostly switched through a helper that passes over a
// missing one, so a scene without some panel still runs the rest of the handler. Two paths end the
// stay in the wallet, the change of bet value and the log-out: both drop the socket channel before
// loading the onboarding scene, but only the log-out also empties the saved session entries.
constexpr const char* kEnlaceNoDisponible = "Enlace no disponible.";

void Mostrar(const engine::Ref<engine::GameObject>& objeto, bool visible) {
    if (objeto) objeto->SetActive(visible);
}

// Opens entry `indice` of an address list from the server in the in-app browser. False when the
// entry is missing or is not an absolute http(s) address; nothing is opened then.
bool AbrirEnlace(const engine::json::Json& lista, std::size_t indice) {
    std::optional<std::string> url;
    // The size is tested before the entry is read, so a value that is no array, or a list that is
    // too short, leaves the address unset and ends in the log line.
    if (lista.is_array() && lista.size() > indice) url = engine::json::ValueAsText(lista[indice]);
    if (url && engine::device::WebView::Get().Open(*url)) return true;
    engine::LogWarning("Monedero_class: no page {} to open", indice);
    return false;
}

}  // namespace

// --- settings and links ------------------------------------------------------------------------------

void Monedero_class::PanelConfiguracion(const std::string& evento) {
    if (evento == "abrir") {
        Mostrar(panelConfiguracion, true);
    } else if (evento == "menuPrincipal") {
        Mostrar(panelConfiguracion, false);
    } else if (evento == "salirJuego") {
        // The quit is only handed to the dialog here; nothing closes during this call, and the
        // settings panel stays as it is behind the question.
        Confirmar("¿Está seguro que desea salir de la aplicación?", "Cancelar", "Aceptar",
                  [] { engine::Application::Quit(); });
    } else {
        LogUnknownEvent(*this, "PanelConfiguracion", evento);
    }
}

void Monedero_class::CambiarValorApuesta() {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Credit still on the machine stops the change before any question is asked, because the
    // confirmed action drops the channel and leaves this scene. The player has to move the credit
    // to the wallet first.
    if (datos && datos->creditoMaquina > 0) {
        Aviso(
            "Tiene créditos en la máquina\n Para continuar debe de transferir el crédito a su billetera de Club "
            "Veralto");
        return;
    }
    // The action captures nothing and looks the channel up when it runs, so it depends neither on
    // this object nor on a channel that existed when the question was shown.
    Confirmar("¿Está seguro que desea realizar esta operación?", "Cancelar", "Aceptar", [] {
        if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get()) canal->Disconnect();
        engine::SceneManager::LoadScene(kOnboardingSceneIndex);
    });
}

void Monedero_class::PanelEnlaces(const std::string& evento) {
    if (evento == "abrir") Mostrar(panelEnlaces, true);
    else if (evento == "menuPrincipal") Mostrar(panelEnlaces, false);
    else LogUnknownEvent(*this, "PanelEnlaces", evento);
}

void Monedero_class::PanelNuestraWeb() {
    // This address comes from the configuration and not from a server list, so it needs no index
    // check; a refused address only brings the notice.
    if (!engine::device::WebView::Get().Open(Config::urlNuestraWeb)) Aviso(kEnlaceNoDisponible);
}

void Monedero_class::Club_veralto(const std::string& evento) {
    if (!clubVeralto) {
        engine::LogWarning("Monedero_class: no club panel");
        return;
    }
    if (evento == "abrir_enlace") clubVeralto->OpenUrlClubVeralto();
    else if (evento == "ir_promociones") clubVeralto->CompraBonos();
    else LogUnknownEvent(*this, "Club_veralto", evento);
}

// Pages through the pay-table sprites. The counter is zero-based and the label one-based: with 5
// sprites, counter 0 shows "1/5".
void Monedero_class::TablaPago(const std::string& evento) {
    const int paginas = static_cast<int>(tablaPagoSprite.size());
    // Indexes the sprites without a check of its own, so it may only be called when there is at
    // least one page and the counter is in range. Both callers return early on an empty table and
    // set the counter just before.
    auto mostrarPagina = [this, paginas] {
        if (imgTablaPago) imgTablaPago->sprite = tablaPagoSprite[static_cast<std::size_t>(contadorTablaPago)];
        if (txtHojaTablaPago) txtHojaTablaPago->text = fmt::format("{}/{}", contadorTablaPago + 1, paginas);
    };
    if (evento == "abrir") {
        if (paginas == 0) {
            Aviso("Tabla de pagos no disponible.");
            return;
        }
        Mostrar(panelTablaPago, true);
        Mostrar(panel_opciones, false);
        Mostrar(panelEnlaces, false);
        contadorTablaPago = 0;
        mostrarPagina();
    } else if (evento == "cerrar") {
        // Closing shows again the two panels that opening hid; a panel added to one side needs its
        // counterpart on the other.
        Mostrar(panelTablaPago, false);
        Mostrar(panel_opciones, true);
        Mostrar(panelEnlaces, true);
    } else if (evento == "siguiente" || evento == "anterior") {
        if (paginas == 0) return;
        // Stops at both ends instead of wrapping: with 4 pages, "siguiente" on counter 3 gives 4
        // and is held at 3, and "anterior" on 0 gives -1 and is held at 0. The upper bound would
        // be -1 for an empty table, hence the return above.
        contadorTablaPago = std::clamp(contadorTablaPago + (evento == "siguiente" ? 1 : -1), 0, paginas - 1);
        mostrarPagina();
    } else {
        LogUnknownEvent(*this, "TablaPago", evento);
    }
}

// --- terms -------------------------------------------------------------------------------------------

void Monedero_class::Panel_terminos_Condiciones(const std::string& evento) {
    // The three document words map to positions in the server's address list, and 0 means the word
    // names no document. So "manual" needs a list of at least four entries, and entry 0 is never
    // opened from here.
    const int pagina = evento == "terminos_condiciones"  ? 1
                       : evento == "politica_privacidad" ? 2
                       : evento == "manual"              ? 3
                                                         : 0;
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    if (pagina > 0) {
        if (!AbrirEnlace(datos ? datos->urls_karuvel : engine::json::Json(), static_cast<std::size_t>(pagina)))
            Aviso(kEnlaceNoDisponible);
    } else if (evento == "aceptarTerminosCondiciones") {
        // Both boxes must be ticked, and a toggle missing from the scene counts as not ticked, so
        // acceptance can't be recorded without the two controls.
        const bool aceptado = toggleTerminosCondiciones && toggleTerminosCondiciones->isOn() &&
                              togglePoliticaPrivacidad && togglePoliticaPrivacidad->isOn();
        if (!aceptado) {
            Aviso("Para continuar debe de aceptar la Politica de privacidad y los Terminos y Condiciones.");
            return;
        }
        if (panel_monedero) panel_monedero->SetActive(false);
        if (panel_opciones) panel_opciones->SetActive(true);
        if (panelTerminosCondiciones) panelTerminosCondiciones->SetActive(false);
        // The user id is part of both preference keys, so players sharing a device each have their
        // own acceptance. The stored value is the version text and not a plain flag, which keeps a
        // record of what was accepted.
        const std::string ci = datos ? datos->User.ciUsu : std::string();
        engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionTerCond + ci,
                                       ref_config ? ref_config->versionTerminosCondiciones : std::string());
        engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionPolPri + ci,
                                       ref_config ? ref_config->versionPoliticaPrivacidad : std::string());
    } else if (evento == "cancelarTerminosCondiciones") {
        // Declining leaves the application at once, without the question that "salirJuego" asks.
        engine::Application::Quit();
    } else {
        LogUnknownEvent(*this, "Panel_terminos_Condiciones", evento);
    }
}

// --- support -----------------------------------------------------------------------------------------

void Monedero_class::InformeUsuario(const std::string& evento) {
    if (evento == "abrir") {
        Mostrar(panelContactarse, true);
        Mostrar(panel_opciones, false);
        Mostrar(panelConfiguracion, false);
    } else if (evento == "volverMenu") {
        Mostrar(panelContactarse, false);
        Mostrar(panel_opciones, true);
    } else if (evento == "cerrar") {
        // Unlike "volverMenu", this leaves the options panel as it is.
        Mostrar(panelContactarse, false);
    } else if (evento == "enviarMensaje") {
        // Choice 0 stands for no topic, and a missing dropdown also gives 0. The sending branch
        // further down is therefore reached only with a dropdown present, which is why it reads
        // the selected text without a check.
        const int tema = temaMensaje ? temaMensaje->value() : 0;
        const std::string descripcion = descripcionMensaje ? descripcionMensaje->text() : std::string();
        // Lengths as the player's text counts them: in UTF-16 units.
        const auto utf16 = engine::text::Utf8ToUtf16Le(descripcion);
        // The converted text has two bytes per unit, hence the halving: "hola" gives 8 bytes and 4
        // units and is refused, "holas" gives 5 and passes. A character outside the basic plane
        // counts as 2. Text that can't be converted is counted in code points instead.
        const std::size_t largo = utf16 ? utf16->size() / 2 : engine::text::CodePointLength(descripcion);
        // The checks run from topic to length and stop at the first failure, so the player sees
        // one notice at a time.
        if (tema == 0) Aviso("Seleccione un Tema");
        else if (descripcion.empty()) Aviso("Ingrese una descripción");
        else if (largo <= 4) Aviso("Descripción muy corta\nIngrese una descripción más larga");
        else {
            MostrarCargando("Enviando...");
            if (servidor) servidor->StartEnvioSugerenciasErrores(temaMensaje->selectedText(), descripcion);
            else engine::LogWarning("Monedero_class: no game-server client for the support message");
        }
    } else {
        LogUnknownEvent(*this, "InformeUsuario", evento);
    }
}

void Monedero_class::GenerarContactos(const std::string& data) {
    // The HTML conversion belongs to the server client; without one the text is shown as received.
    // Both contact labels get the same result.
    const std::string texto = (servidor ? servidor->FromHtmlString(data) : data) + "\n";
    if (contactos_text_c_b) contactos_text_c_b->text = texto;
    if (contactos_text_e_b) contactos_text_e_b->text = texto;
}

// --- log-out -----------------------------------------------------------------------------------------

void Monedero_class::Panel_Cerrar_Sesion(const std::string& evento) {
    if (evento == "abrir") {
        // Worked out only to choose the wording; no credit is moved here. With a coin value of
        // 100, 5 virtual credits and 3 won give 800, and anything above zero adds the sentence
        // about where the credit goes.
        double credito = 0;
        if (creditoPremio)
            credito =
                MonedaMaquina() * (static_cast<double>(creditoPremio->creditoVirtual) + creditoPremio->premioGanado);
        std::string pregunta = "¿Está seguro que desea retirarse?";
        if (credito > 0) {
            // An occasional player is told of a point where the money can be collected, any other
            // player of a transfer to the wallet.
            pregunta += EsJugadorOcasional()
                            ? " \n Su crédito será transferido a un punto disponible, donde podrá retirar su dinero."
                            : " \n Todo el crédito del juego será transferido a su billetera.";
        }
        if (Texto_mensaje_reti_juego) Texto_mensaje_reti_juego->text = pregunta;
        Mostrar(panel_cerrar_sesion, true);
        Mostrar(panel_opciones, false);
    } else if (evento == "aceptar_mensaje") {
        // The saved session and password are emptied before the scene change, so the onboarding
        // scene starts without them. Changing the bet value leaves these entries alone.
        engine::PlayerPrefs::SetString(Config::keySesionInicada, "");
        engine::PlayerPrefs::SetString(Config::keyUserPassword, "");
        if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get()) canal->Disconnect();
        engine::SceneManager::LoadScene(kOnboardingSceneIndex);
        MostrarCargando("Saliendo al menu principal...");
    } else if (evento == "cancelar_mensaje") {
        Mostrar(panel_cerrar_sesion, false);
        Mostrar(panel_opciones, true);
    } else {
        LogUnknownEvent(*this, "Panel_Cerrar_Sesion", evento);
    }
}

void Monedero_class::Salir_cargando() {
    // Only the text changes and a new balance is requested; this method doesn't hide the popup
    // itself.
    if (txtMensajePopupMonedero) txtMensajePopupMonedero->text = "Cargando...";
    if (servidor) servidor->StartPost_Saldo("");
}

}  // namespace karuvel
