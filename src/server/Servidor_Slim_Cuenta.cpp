// The wallet's account requests and its secondary screens' requests: the identity upload, the
// password change and the personal-data change; the movements of a month, the exchange quote and the
// currency exchange, a support message and the player's self-exclusion. Every one reports through the
// wallet's message popup.
//
// Passwords, personal data and the photo go only into the form: nothing of them reaches the log.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "wallet/Table_Group.h"
#include "messaging/Admob.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateFormat.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"
#include "wallet/Camera_Device.h"
#include "wallet/Monedero_class.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace karuvel {
namespace {

using Json = engine::json::Json;
using Accion = Servidor_Slim::Accion;
using popups::CerrarMonedero;
using popups::EnMonedero;

// The value at `posicion` of a record that is an object (in its key order) or an array.
const Json& ValorEn(const Json& registro, std::size_t posicion) {
    // Positions count from zero, so a record of size 1 answers only for 0. With {"mes":
    // "2024-05-01"}, position 0 gives the date text and position 1 throws. The type test comes
    // first, so a plain value or null ends in the same exception as a record that is too short.
    if ((!registro.is_object() && !registro.is_array()) || registro.size() <= posicion)
        throw std::runtime_error(fmt::format("a record without a value at {}", posicion));
    auto it = registro.begin();
    // The iterator is stepped forward because a JSON object can be indexed only by key, not by
    // number. The size check above guarantees that the step stops before end().
    std::advance(it, static_cast<std::ptrdiff_t>(posicion));
    return *it;
}

}  // namespace

// --- identity upload ---------------------------------------------------------------------------------

void Servidor_Slim::StartVerificacionDatos() {
    if (!monedero) {
        engine::LogWarning("Servidor_Slim: no wallet for the identity upload");
        return;
    }
    // Without a photo there is nothing to verify: the server would only refuse an empty file.
    if (!cameraDevice || cameraDevice->bytes_image.empty()) {
        // The message is only a prompt: no request starts, and only the second button is enabled,
        // so the first one gets an empty label and an empty action to keep labels, actions and
        // flags in step.
        engine::Ref<Servidor_Slim> self(this);
        monedero->PanelMsjMonedero(true, "Tome una foto a tu Documento de identidad", {"", "Aceptar"},
                                   {Accion(), CerrarMonedero(self)}, {false, true}, false);
        return;
    }
    monedero->MostrarCargando("Enviando...");
    StartRoutine(PostVerificacionDatos());
}

// Builds the upload form from the session and the photo as they are now, then waits for the reply.
// On success the stored user state is updated and the popup becomes a confirmation that leads out
// of the camera panel. A retry goes back through StartVerificacionDatos, so the wallet and photo
// checks run again and the photo held at that moment is sent.
engine::Routine Servidor_Slim::PostVerificacionDatos() {
    // The callbacks keep this reference instead of the bare this pointer, and test it before use,
    // because they run after the wait, when the component may already be gone.
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo(
        "Atras", "Reintentar",
        EnMonedero(self, [](Monedero_class& m) { popups::Activar(m.panel_msg_monedero, false); }), [self] {
            if (self) self->StartVerificacionDatos();
        });

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    // Without a session store the request still goes out, with an empty ci_usu and idCliente 0.
    // The other requests here fill their session fields the same way.
    form.AddField("ci_usu", datos ? datos->User.ciUsu : std::string());
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddFile("imagen_ci", "imagen.jpeg", "image/jpeg",
                 cameraDevice ? cameraDevice->bytes_image : std::vector<std::uint8_t>{});

    auto peticion = CrearPeticion("verificarDatos", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup, mostrar](const Json& data) {
        if (!self) return;
        // The way back to the wallet, once: the camera may still show the photo, or there may be no
        // preview at all (then stopping it would never call back).
        auto hecho = std::make_shared<bool>(false);
        // Runs at most once, however it is reached. The accept button passes it to Stop_Camera and
        // then calls it directly: whichever call comes first marks hecho and restores the panels,
        // and a later one returns at once. The flag is shared because each copy of the callback
        // must see the same value. It is set only after the wallet is found, so a call without a
        // wallet does not use it up.
        Accion volver = [self, hecho] {
            if (*hecho || !self || !self->monedero) return;
            *hecho = true;
            Monedero_class& m = *self->monedero;
            m.OcultarMensaje();
            popups::Activar(m.panel_camara, false);
            popups::Activar(m.panel_opciones, true);
            m.Panel_monedero("abrir");
        };
        // The same popup object was prepared for a failure, with "Atras" and "Reintentar". Its
        // text, labels, visible buttons and actions are all replaced here, otherwise a successful
        // upload would offer to send again.
        popup->msg = "Enviado Correctamente!";
        popup->t_btn = {"", "Aceptar"};
        popup->show_button = {false, true};
        popup->btn_event = {Accion(), [self, volver] {
                                if (self && self->cameraDevice) self->cameraDevice->Stop_Camera(volver);
                                volver();
                            }};
        // The state is converted before it is stored: a missing or non-numeric estado_usu throws
        // and leaves the previous estadoUsuario in place, and the confirmation is not shown from
        // here.
        const std::string estado = engine::json::RequiredText(data, "estado_usu");
        const std::int32_t valor = engine::json::Int32Of(estado, "estado_usu");
        if (Dont_Destroy_datos* d = Dont_Destroy_datos::instance.Get()) d->estadoUsuario = valor;
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// --- password change ---------------------------------------------------------------------------------

void Servidor_Slim::StartPost_cam_contra(const std::string& password_viejo, const std::string& password_nuevo) {
    StartRoutine(PostCamContra(password_viejo, password_nuevo));
}

// Takes the passwords by value: the routine is suspended while the request runs, and references to
// the caller's strings could dangle by then. The copies live in the coroutine's own frame. The
// routines below take their texts by value for the same reason.
engine::Routine Servidor_Slim::PostCamContra(std::string password_viejo, std::string password_nuevo) {
    engine::Ref<Servidor_Slim> self(this);
    // Used twice: as the cancel action of a failed change and as "Continuar" after a successful
    // one. Both only close the message within the password panel.
    const Accion cerrarMensaje =
        EnMonedero(self, [](Monedero_class& m) { m.Panel_Cambiar_Contasena("cerrar_mensaje"); });
    auto popup =
        popups::Nuevo("Cancelar", "Reintentar", cerrarMensaje,
                      EnMonedero(self, [](Monedero_class& m) { m.Panel_Cambiar_Contasena("aceptar_cambios"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // Kept as a copy for the success callback, so the comparison with the stored login uses the
    // identity that was sent, even if the session changes while the request is under way.
    const std::string ci = datos ? datos->User.ciUsu : std::string();
    engine::net::HttpForm form;
    form.AddField("password_viejo", password_viejo);
    form.AddField("password_nuevo", password_nuevo);
    form.AddField("ci_usu", ci);

    auto peticion = CrearPeticion("cambiarContrasena", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup, mostrar, ci, password_nuevo, cerrarMensaje](const Json&) {
        // The steps below run only after the change was accepted. A refused or failed request
        // therefore keeps the stored password and the typed fields as they were, and "Reintentar"
        // can run the panel's accept action again.
        if (!self) return;
        // The kept login signs in with the stored password: it has to follow the change, or the
        // next start would be refused.
        if (!ci.empty() && engine::PlayerPrefs::GetString(Config::keySesionInicada, "") == ci)
            engine::PlayerPrefs::SetString(Config::keyUserPassword,
                                           Encrypt::EncryptAes(password_nuevo, Config::KeyEncrypt()));
        // Empties the three password fields once they have served. Each is tested on its own, so a
        // screen lacking one of them still clears the others.
        if (Monedero_class* m = self->monedero.Get()) {
            for (auto* campo :
                 {m->input_new_password.Get(), m->input_old_password.Get(), m->input_repeat_password.Get()})
                if (campo) campo->SetText("");
        }
        popup->msg = "Contraseña Actualizada.";
        popup->t_btn = {"Volver al Menu", "Continuar"};
        popup->btn_event = {EnMonedero(self, [](Monedero_class& m) { m.Panel_Cambiar_Contasena("cerrar"); }),
                            cerrarMensaje};
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// --- personal data -----------------------------------------------------------------------------------

void Servidor_Slim::StartPost_cambiar_datos_per(const std::string& telefono, const std::string& email,
                                                const std::string& nickname) {
    StartRoutine(PostCambiarDatosPer(telefono, email, nickname));
}

// Sends nickname, phone and email as the editable data, with the remaining personal fields empty.
// After success the local user is rewritten to match and the popup offers the menu or staying on
// the panel; a retry goes through the panel's accept action.
engine::Routine Servidor_Slim::PostCambiarDatosPer(std::string telefono, std::string email, std::string nickname) {
    engine::Ref<Servidor_Slim> self(this);
    const Accion cerrarMensaje =
        EnMonedero(self, [](Monedero_class& m) { m.Panel_Datos_personales("cerrar_mensaje"); });
    auto popup =
        popups::Nuevo("Cancelar", "Reintentar", cerrarMensaje,
                      EnMonedero(self, [](Monedero_class& m) { m.Panel_Datos_personales("aceptar_actualizar"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // A snapshot taken before sending. The form needs its ciUsu, and the success callback needs
    // its ciUsu and password, which this screen does not edit, to rebuild the local user. Without
    // a session store it is a default User.
    const User antes = datos ? datos->GetUser() : User{};
    engine::net::HttpForm form;
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("nombre", "");
    form.AddField("apellido", "");
    form.AddField("sexo_usu", "");
    form.AddField("nickname", nickname);
    form.AddField("telefono", telefono);
    form.AddField("fec_nac_usu", "");
    form.AddField("ci_usu", antes.ciUsu);
    form.AddField("email", email);
    form.AddField("idClub", "");

    auto peticion = CrearPeticion("cambiarDatosPersonales", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup, mostrar, antes, telefono, email, nickname, cerrarMensaje](const Json&) {
        if (!self) return;
        popup->msg = "¡Datos Actualizados con Exito!";
        popup->t_btn = {"Volver al Menu", "Continuar"};
        popup->btn_event = {EnMonedero(self, [](Monedero_class& m) { m.Panel_Datos_personales("cerrar"); }),
                            cerrarMensaje};
        // SetUser receives the whole user at once, so the password and ciUsu have to be handed
        // back from the snapshot or the local session would lose them. Only nickname, phone and
        // email carry new values.
        if (Dont_Destroy_datos* d = Dont_Destroy_datos::instance.Get())
            d->SetUser("", nickname, "", antes.password, antes.ciUsu, "", telefono, email, "", 1);
        popup->Mostrar(mostrar);
        // The advert is requested after the confirmation has been shown. A missing advert
        // component only logs a warning, since the data change itself is already complete.
        if (Admob* anuncios = Admob::instance.Get()) anuncios->ShowInterstitial();
        else engine::LogWarning("Servidor_Slim: no advert component");
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// --- movements ---------------------------------------------------------------------------------------

void Servidor_Slim::StartPost_Movimientos(const std::string& mes) { StartRoutine(PostMovimientos(mes)); }

// Asks for the movements of one month and hands the reply to AplicarMovimientos. The retry does
// not resend mes: it opens the movements panel again, and going back closes that panel.
engine::Routine Servidor_Slim::PostMovimientos(std::string mes) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Atras", "Reintentar",
                               CerrarMonedero(self, [](Monedero_class& m) { m.Panel_Movimientos("cerrar"); }),
                               EnMonedero(self, [](Monedero_class& m) { m.Panel_Movimientos("abrir"); }));

    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("id_usu", datos ? datos->idCliente : 0);
    form.AddField("mes", mes);

    auto peticion = CrearPeticion("movimientosUsuario", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup](const Json& data) {
        if (!self) return;
        // A good reply needs no popup, since the table itself is the result. The loading message
        // is hidden last, so it stays up until the month list and the rows are in place; if
        // AplicarMovimientos throws, that hiding is skipped.
        popup->show_panel = false;
        self->AplicarMovimientos(data);
        if (self->monedero) self->monedero->OcultarMensaje();
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// Works in two parts: "filter" rebuilds the month dropdown and its parallel list of dates, then
// "content" fills or clears the table. Either key may be absent.
void Servidor_Slim::AplicarMovimientos(const Json& data) {
    if (!monedero) throw std::runtime_error("no wallet");
    Monedero_class& m = *monedero;
    // The conditional yields a temporary, a copy of the member or a null value, and binding it to
    // the const reference keeps it alive to the end of the method.
    const Json& filtro = data.is_object() && data.contains("filter") ? data["filter"] : Json();
    // With no months in the reply, the dropdown and listaFiltroMovimiento keep what they had.
    if (filtro.is_array() && !filtro.empty()) {
        const engine::DateTime hoy = engine::text::DatePart(engine::LocalTime::Now());
        // All months are parsed before the wallet is touched, so a single unreadable date throws
        // with the dropdown and its list still unchanged.
        std::vector<engine::DateTime> fechas;
        for (const Json& entrada : filtro) {
            const Json& valor = ValorEn(entrada, 0);
            auto texto = engine::json::ValueAsText(valor);
            auto fecha = texto ? engine::text::ParseDate(*texto) : std::nullopt;
            if (!fecha) throw std::runtime_error("a month of \"filter\" is not a date");
            fechas.push_back(*fecha);
        }
        std::vector<std::string> valores;
        std::vector<std::string> opciones;
        auto opcion = [&m](const engine::DateTime& f) {
            return m.ObtenerNombreMesNumero(f.month) + " " + engine::text::FormatDate(f, "yyyy");
        };
        // Makes sure the current month can be chosen. If today is 2024-05-17 and the reply has
        // 2024-05-01 and 2024-04-01, no entry equals today, so 2024-05-17 goes in first. The entry
        // 2024-05-01 then produces the same month label and is skipped below, leaving two options.
        const bool hayHoy = std::any_of(fechas.begin(), fechas.end(), [&](const engine::DateTime& f) {
            return engine::text::CompareDates(f, hoy) == 0;
        });
        if (!hayHoy) {
            valores.push_back(engine::text::FormatDate(hoy, "yyyy-MM-dd"));
            opciones.push_back(opcion(hoy));
        }
        // Sorts by year only, newest first. Being stable, it keeps the received order inside a
        // year: 2023-12, 2024-02, 2024-01 becomes 2024-02, 2024-01, 2023-12.
        std::stable_sort(fechas.begin(), fechas.end(),
                         [](const engine::DateTime& a, const engine::DateTime& b) { return a.year > b.year; });
        for (const engine::DateTime& f : fechas) {
            std::string texto = opcion(f);
            // Duplicates are judged by the visible label, month name and year, not by the day; the
            // first date with a label wins. Value and label are always added together, so index i
            // means the same month in both lists.
            if (std::find(opciones.begin(), opciones.end(), texto) != opciones.end()) continue;
            valores.push_back(engine::text::FormatDate(f, "yyyy-MM-dd"));
            opciones.push_back(std::move(texto));
        }
        m.listaFiltroMovimiento = valores;
        if (m.filtroMesMovimientos) {
            // Read before the options are cleared, as the old index is needed afterwards. The
            // clamp below has a valid range because a non-empty filter yields at least one option.
            // For example, index 7 with four new options becomes 3.
            const int antes = m.filtroMesMovimientos->value();
            m.filtroMesMovimientos->ClearOptions();
            m.filtroMesMovimientos->AddOptions(opciones);
            // The list may have become shorter than the index the player had chosen.
            m.filtroMesMovimientos->SetValueWithoutNotify(std::clamp(antes, 0, static_cast<int>(opciones.size()) - 1));
        }
    }
    const Json& contenido = data.is_object() && data.contains("content") ? data["content"] : Json();
    if (!tablaGrupo) throw std::runtime_error("no movements table");
    // An empty or absent list removes the rows, so the movements of the month shown earlier do not
    // remain under the new one.
    if (contenido.is_array() && !contenido.empty())
        tablaGrupo->Creacion_fila(static_cast<int>(contenido.size()), contenido);
    else tablaGrupo->EliminarTodasFilas();
}

// --- exchange ----------------------------------------------------------------------------------------

void Servidor_Slim::StartObtenerCotizacion() { StartRoutine(PostObtenerCotizacion()); }

// Fetches the rates and balances for the exchange panel. Success goes straight to
// AplicarCotizacion without a popup; a retry opens the exchange panel again, and cancelling uses
// the plain wallet close.
engine::Routine Servidor_Slim::PostObtenerCotizacion() {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Cancelar", "Reintentar", CerrarMonedero(self),
                               EnMonedero(self, [](Monedero_class& m) { m.PanelCambio("abrir"); }));
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("codMaquina", Config::CodMaquina().value_or(""));
    form.AddField("idCliente", datos ? datos->idCliente : 0);

    auto peticion = CrearPeticion("obtenerCotizacion", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self](const Json& data) {
        if (self) self->AplicarCotizacion(data);
    };
    // No update prompt here: an update refusal shows its text with these buttons.
    popups::Rechazo(*peticion, popup, mostrar);
    popups::FalloCliente(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// Sets the two currency dropdowns from the wallet's current currency, stores the rates and
// balances in the session, and shows the rate and balance that match the currency being given.
void Servidor_Slim::AplicarCotizacion(const Json& data) {
    if (!monedero) throw std::runtime_error("no wallet");
    Monedero_class& m = *monedero;
    m.OcultarMensaje();
    // Index of the currency to give: 0 for guaranies, 1 otherwise. The other dropdown takes 1 -
    // da, so the two never start on the same currency. With guaranies active, they are set to 0
    // and 1.
    const int da = Config::monedaActual != Config::TipoMoneda::Guaranies ? 1 : 0;
    if (m.dpdElegirMonedaCambio) m.dpdElegirMonedaCambio->SetValueWithoutNotify(da);
    if (m.dpdCambioMoneda) m.dpdCambioMoneda->SetValueWithoutNotify(1 - da);
    Dont_Destroy_datos* d = Dont_Destroy_datos::instance.Get();
    if (!d) throw std::runtime_error("no session store");
    // Both rates and both balances are stored, not just the pair on screen. Each is written as
    // soon as it is read, so a missing field throws but leaves the values before it already
    // updated.
    d->cotizacionCompraActual = engine::json::RequiredNumber(data, "compra");
    d->cotizacionVentaActual = engine::json::RequiredNumber(data, "venta");
    // Giving dollars (da 1) uses the buying rate, giving guaranies (da 0) the selling rate. The
    // balance further down is chosen by the same index, so rate and balance belong to the same
    // direction.
    const double cotizacion = da == 1 ? d->cotizacionCompraActual : d->cotizacionVentaActual;
    if (m.txtCotizacion)
        m.txtCotizacion->text =
            Monedero_class::SeparadorMiles(engine::json::NumberForServer(cotizacion), Estado::Encendido, 0) + " Gs";
    d->saldoCuentaCambioActualUSD = engine::json::RequiredNumber(data, "saldoActualClienteUsd");
    d->saldoCuentaCambioActualGS = engine::json::RequiredNumber(data, "saldoActualClientePry");
    const double saldo = da == 1 ? d->saldoCuentaCambioActualUSD : d->saldoCuentaCambioActualGS;
    if (m.txtSaldoCambiar)
        m.txtSaldoCambiar->text = m.SeparadorMiles(engine::json::NumberForServer(saldo), Estado::Encendido);
}

void Servidor_Slim::StartCambiarMoneda(double monto, int tipoOperacion) {
    StartRoutine(PostCambiarMoneda(monto, tipoOperacion));
}

// Sends the amount and operation type exactly as the caller chose them; neither is checked here.
// The retry goes through the panel's "cambiar" action instead of repeating this call with the held
// values.
engine::Routine Servidor_Slim::PostCambiarMoneda(double monto, int tipoOperacion) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Cancelar", "Reintentar", CerrarMonedero(self),
                               EnMonedero(self, [](Monedero_class& m) { m.PanelCambio("cambiar"); }));
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("idMaquina", datos ? datos->idMaquina : 0);
    form.AddField("codMaquina", Config::CodMaquina().value_or(""));
    form.AddField("idCliente", datos ? datos->idCliente : 0);
    form.AddField("montoCambio", engine::json::NumberForServer(monto));
    form.AddField("tipoOperacion", tipoOperacion);

    auto peticion = CrearPeticion("cambioBilletera", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self](const Json&) {
        // The reply's content is not used. The panel closes, the loading message goes up and a
        // balance request is started, so the amounts shown afterwards come from the server and not
        // from a local calculation.
        if (!self || !self->monedero) return;
        self->monedero->PanelCambio("cerrar");
        self->monedero->MostrarCargando("Cargando...");
        self->StartPost_Saldo("");
    };
    // No update prompt here: an update refusal shows its text with these buttons.
    popups::Rechazo(*peticion, popup, mostrar);
    popups::FalloCliente(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// --- support -----------------------------------------------------------------------------------------

void Servidor_Slim::StartEnvioSugerenciasErrores(const std::string& tema, const std::string& descripcion) {
    StartRoutine(PostEnvioSugerenciasErrores(tema, descripcion));
}

// Sends the topic and description as a support message. The retry runs the panel's send action
// again.
engine::Routine Servidor_Slim::PostEnvioSugerenciasErrores(std::string tema, std::string descripcion) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Atras", "Reintentar", CerrarMonedero(self),
                               EnMonedero(self, [](Monedero_class& m) { m.InformeUsuario("enviarMensaje"); }));
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("id_cliente", datos ? datos->idCliente : 0);
    form.AddField("titulo", tema);
    form.AddField("desc", descripcion);

    auto peticion = CrearPeticion("soporte", std::move(form));
    const PopupRestriction mostrar = PopupMonedero();
    peticion->isSuccessful = [self, popup, mostrar](const Json&) {
        if (!self || !self->monedero) return;
        Monedero_class& m = *self->monedero;
        // Read from the dropdown when the reply arrives, and before the reset to 0 at the end of
        // this callback, which would otherwise always select the general thanks.
        const int tema = m.temaMensaje ? m.temaMensaje->value() : 0;
        // A fault shows the promise of contact; anything else (also no topic any more) the thanks.
        popup->msg = tema == 3 ? "Enviado Correctamente.\nNos Comunicaremos con usted en la brevedad posible ."
                               : "Enviado Correctamente.\nGracias por su colaboración.";
        popup->t_btn = {"Volver\nMenu Principal", "Continuar"};
        popup->btn_event = {CerrarMonedero(self, [](Monedero_class& m) { m.InformeUsuario("volverMenu"); }),
                            CerrarMonedero(self)};
        popup->show_button = {true, true};
        popup->Mostrar(mostrar);
        // The form is cleared only after success, so a failed send leaves the player's text in
        // place for another try.
        if (m.descripcionMensaje) m.descripcionMensaje->SetText("");
        if (m.temaMensaje) m.temaMensaje->SetValue(0);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

// --- self-exclusion ----------------------------------------------------------------------------------

std::optional<std::string> Servidor_Slim::FechaFinExclusion(const std::string& dias, const engine::DateTime& ahora) {
    const long long n = Monedero_class::DiasExclusion(dias).value_or(0);
    // Dates become day numbers so that the limits, years 1 to 9999, can be checked by subtraction.
    // Testing hoy + n instead could overflow for a huge n. On 9999-12-30 the distance to the last
    // day is 1: n = 1 is accepted and n = 2 returns nullopt.
    const std::int64_t hoy = engine::DaysFromCivil(ahora.year, ahora.month, ahora.day);
    const std::int64_t ultimo = engine::DaysFromCivil(9999, 12, 31);
    const std::int64_t primero = engine::DaysFromCivil(1, 1, 1);
    if (n > ultimo - hoy || n < primero - hoy) return std::nullopt;
    // The days are counted from ahora on the calendar: 30 days from 2024-03-10 end on 2024-04-09.
    // The text carries a time as well as a date.
    return engine::text::FormatDate(engine::text::AddDays(ahora, n), "yyyy-MM-dd HH:mm:ss");
}

void Servidor_Slim::StartAutoExlusion(const std::string& dias) { StartRoutine(PostAutoExlusion(dias)); }

// Turns the number of days into an end date and sends that date, not the number. The retry keeps
// dias but starts the routine again, so the end date is counted from the moment of the retry.
engine::Routine Servidor_Slim::PostAutoExlusion(std::string dias) {
    engine::Ref<Servidor_Slim> self(this);
    auto popup = popups::Nuevo("Cancelar", "Reintentar", CerrarMonedero(self), [self, dias] {
        if (!self || !self->monedero) return;
        self->monedero->MostrarCargando("Cargando...");
        self->StartAutoExlusion(dias);
    });
    const PopupRestriction mostrar = PopupMonedero();
    const auto fechaFin = FechaFinExclusion(dias, engine::LocalTime::Now());
    // A date outside the supported range ends the routine before a form or request exists; the
    // player sees only the message in the popup.
    if (!fechaFin) {
        popup->msg = "Ingrese un dato valido.";
        popup->Mostrar(mostrar);
        co_return;
    }
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    engine::net::HttpForm form;
    form.AddField("idUsu", datos ? datos->idCliente : 0);
    form.AddField("codMaquina", Config::CodMaquina().value_or(""));
    form.AddField("ruc_cliente", datos ? datos->User.ciUsu : std::string());
    form.AddField("fechaFin", *fechaFin);

    auto peticion = CrearPeticion("autoExclusion", std::move(form));
    // No confirmation popup here: an accepted exclusion goes directly to the accept action of the
    // sign-out panel.
    peticion->isSuccessful = [self](const Json&) {
        if (self && self->monedero) self->monedero->Panel_Cerrar_Sesion("aceptar_mensaje");
    };
    AsignarFallos(*peticion, popup, mostrar, {}, "Actualizar");
    co_await peticion->InitPost();
}

}  // namespace karuvel
