// The onboarding requests of the game-server client for the player: the user login (typed, kept or the
// occasional player), the registration of a new player, the phone verification, the location and the
// country check.

#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Onboarding.h"
#include "server/Servidor_Slim_Popups.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "core/ISO3166.h"
#include "core/MessagesDisplay.h"
#include "core/WebsocketSharp.h"
#include "core/WriteConsole.h"
#include "machine/Management_game.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/Codigo_qr.h"
#include "onboarding/Geolocation.h"
#include "onboarding/Login.h"
#include "onboarding/Pre_registro.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Browser.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "wallet/Camera_Device.h"

#include <limits>
#include <set>
#include <stdexcept>

namespace karuvel {
namespace {

using Json = engine::json::Json;
using namespace sesion;

// The country notice when the server sends no text of its own.
constexpr const char* kAvisoPais = "El juego no está disponible en tu país";

// An empty prefix counts as no match, so a country without a code strips nothing. A text shorter
// than the prefix fails too: "59" does not begin with "595".
bool EmpiezaCon(const std::string& texto, const std::string& prefijo) {
    return !prefijo.empty() && texto.compare(0, prefijo.size(), prefijo) == 0;
}

}  // namespace

// --- location ------------------------------------------------------------------------------------------

void Servidor_Slim::Geolocalization(std::function<void(float lat, float lon)> afterAction) {
    // Without a callback nobody could receive the position, so the location service is not even
    // started.
    if (!afterAction) return;
    // The pair 0, 0 means "no position" to the callers. TextoCoordenada later turns each zero into
    // an empty field, so a missing location does not reach the server as a point on the equator.
    if (!geolocation || !geolocation->isLocationEnabled()) {
        engine::LogInfo("No disponible");
        afterAction(0, 0);
        return;
    }
    // The three callbacks are set before StartGeolocation, so an answer that comes at once finds
    // them in place. Each holds its own copy of afterAction, because this method has returned by
    // the time a later answer arrives. A new request replaces the callbacks of the one before.
    geolocation->getLocation = [afterAction](float lat, float lon) {
        // Where the player is is personal data: it reaches the log only when debugging.
        engine::LogDebug("lat: {}", lat);
        engine::LogDebug("lon: {}", lon);
        afterAction(lat, lon);
    };
    // A timeout and a failure end like a disabled location service: afterAction still runs, so
    // whatever the caller chained to it goes on without a position.
    geolocation->onTimeOut = [afterAction] {
        engine::LogInfo("onTimeOut");
        afterAction(0, 0);
    };
    geolocation->onFailed = [afterAction](engine::device::LocationStatus) {
        engine::LogInfo("onFailed");
        afterAction(0, 0);
    };
    geolocation->StartGeolocation();
}

// Writes a coordinate for a form field with up to seven significant digits. The invariant culture
// keeps the decimal point whatever the language of the device: -25.28219 becomes "-25.28219", not
// "-25,28219". Exactly 0 gives an empty text, the sign for an unknown position.
std::string Servidor_Slim::TextoCoordenada(float valor) {
    if (valor == 0) return {};
    return engine::text::FormatNumber(valor, "G7", engine::text::Culture::Invariant());
}

// --- user login ----------------------------------------------------------------------------------------

void Servidor_Slim::StartPost_Login_usu(const std::string& password, const std::string& ci_usu,
                                        const std::string& metodo_name, float lat, float lon) {
    StartRoutine(PostLoginUsu(password, ci_usu, metodo_name, lat, lon));
}

// The strings are taken by value because the routine outlives its caller: after the first
// co_await, a reference to the caller's text would dangle.
engine::Routine Servidor_Slim::PostLoginUsu(std::string password, std::string ci_usu, std::string metodo_name,
                                            float lat, float lon) {
    engine::Ref<Servidor_Slim> self(this);
    // The screens are held as Refs taken at the start, so the popup actions and the reply handlers
    // keep to the screen that asked, even if the member changes during the request.
    engine::Ref<Login> pantallaLogin = login;
    engine::Ref<Pre_registro> pantallaPre = preRegistro;
    // The word decides which screen shows the popup and what its two buttons run. It is compared
    // letter by letter, so callers must pass "loguin" spelled just so.
    const bool desdeLogin = metodo_name == "loguin";
    const bool ocasional = metodo_name == "jugador_ocasional";

    Accion atras;
    Accion reintentar;
    PopupRestriction mostrar;
    if (desdeLogin) {
        atras = popups::EnPantalla(pantallaLogin, &Login::Exit_p_msg);
        reintentar = popups::EnPantalla(pantallaLogin, &Login::Ingresar);
        mostrar = PopupLogin();
    } else if (ocasional) {
        atras = popups::EnPantalla(pantallaPre, &Pre_registro::Ocultar_panel_error);
        reintentar = popups::EnPantalla(pantallaPre, &Pre_registro::Jugador_ocasional);
        mostrar = PopupPreRegistro();
    } else {
        // Any other screen word still signs in, but nothing reports a failure.
        mostrar = [](bool, const std::string&, const std::vector<std::string>&, const std::vector<Accion>&,
                     const std::vector<bool>&, bool) {};
    }
    // The popup is shared: the form step, the rejection handler and the client failure handler
    // work on this one object, and what one of them sets is what is shown.
    auto popup = popups::Nuevo("Atras", "Reintentar", atras, reintentar);

    // The filler captures by reference, so it has to run inside this call, while the parameters
    // and locals are at hand. It throws when there is no Config, as the branch number comes from
    // there.
    auto form = Formulario(*popup, mostrar, [&](engine::net::HttpForm& f) {
        if (!config) throw std::runtime_error("no Config");
        const std::int64_t idMaquina = Datos().idMaquina;
        f.AddField("ci_usu", ci_usu);
        f.AddField("password", password);
        f.AddField("idMaquina", idMaquina);
        f.AddField("codigo_maquina", CodigoDispositivo());
        f.AddField("idMaquina", idMaquina);
        f.AddField("sucursal", static_cast<std::int64_t>(config->idSucursal));
        f.AddField("lat", TextoCoordenada(lat));
        f.AddField("lon", TextoCoordenada(lon));
    });
    // Without a form the routine ends here, before any request is created.
    if (!form) co_return;
    auto peticion = CrearPeticion("loginUser", std::move(*form));
    // The handlers are all attached before InitPost, which is what sends the request. The id and
    // the password are copied into this one because AplicarLoginUsu may have to store them for the
    // next start.
    peticion->isSuccessful = [self, ci_usu, password](Json& data) {
        if (self) self->AplicarLoginUsu(data, ci_usu, password);
    };
    // Only the update and the wrong password sound; a wrong password offers the recovery page on the
    // login screen, and keeps the first screen's own back and again.
    popups::Rechazo(
        *peticion, popup, mostrar,
        [self, popup, desdeLogin, pantallaLogin](const std::string& error, const Json& data) {
            if (!self) return;
            // Only these two error codes change the popup here; for any other the handler leaves
            // captions and actions as they were built.
            if (error == "actualizar") {
                self->SonidoError();
                self->PopupActualizar(*popup);
            } else if (error == "errorcontrasena") {
                self->SonidoError();
                // The address is stored in the session data rather than in the button, because
                // Recuperar_password reads it from there when the player presses.
                Datos().urlRecuperacionPass = engine::json::RequiredText(data, "urlRecuperacionPass");
                popup->t_btn = {"Recuperar\nContraseña", "Reintentar"};
                popup->show_button = {true, true};
                // Captions and actions pair up by position. "Reintentar" now runs Exit_p_msg, the
                // action the popup first gave to "Atras", instead of Ingresar, so the press does
                // not itself repeat a sign-in with the rejected password.
                if (desdeLogin)
                    popup->btn_event = {
                        popups::EnPantalla(self, [](Servidor_Slim& s) { s.Recuperar_password("abrir_url"); }),
                        popups::EnPantalla(pantallaLogin, &Login::Exit_p_msg)};
            }
        });
    popups::FalloCliente(*peticion, popup, mostrar, SonarError());
    co_await peticion->InitPost();
}

// Turns an accepted login into session state: limits and user first, then the stored preferences,
// then addresses, lists and currency, and last the request for the game data. A required value
// that is absent throws, and the steps after it, that request included, do not run.
void Servidor_Slim::AplicarLoginUsu(Json& data, const std::string& ci_usu, const std::string& password) {
    Dont_Destroy_datos& datos = Datos();
    if (!config) throw std::runtime_error("no Config");
    config->SetConfigSorteos(data);
    config->limite_pago = LimitePago(data);
    datos.idCliente = engine::json::RequiredInt32(data, "id_usu");
    // The user's values are read into locals first, so SetUser is called once and with a complete
    // set.
    const std::string ruc = engine::json::RequiredText(data, "ruc_cliente");
    const std::string nickname = engine::json::RequiredText(data, "nickname");
    const std::string telefono = engine::json::RequiredText(data, "telefono");
    const std::string email = engine::json::RequiredText(data, "email");
    Config::formatoMonedaBilletera = engine::json::RequiredText(data, "formatoMonedaBilletera");
    datos.SetUser("", nickname, "", {}, ruc, "", telefono, email, "", 0);

    // A missing screen or toggle counts as switched off. What is remembered is the ruc_cliente of
    // the reply, not the text the player typed, and with the toggle off an earlier remembered
    // value is cleared.
    const bool recordar = login && login->recordar_usu && login->recordar_usu->isOn();
    const bool mantener = login && login->tglMantenerSesionInicada && login->tglMantenerSesionInicada->isOn();
    // The occasional player signs in with the device code: it is no user to remember.
    if (ci_usu != Config::CodMaquina())
        engine::PlayerPrefs::SetString(Config::keyRecordarCiUsuario, recordar ? ruc : "");
    // The id and the password are written or cleared as a pair, so a kept id does not stand beside
    // the password of another player. With the toggle off, a session kept by an earlier login ends
    // here.
    if (mantener) {
        // The password is encrypted before either key is written, so a failure in the encryption
        // leaves the stored pair as it was.
        const std::string cifrada = Encrypt::EncryptAes(password, Config::KeyEncrypt());
        engine::PlayerPrefs::SetString(Config::keySesionInicada, ci_usu);
        engine::PlayerPrefs::SetString(Config::keyUserPassword, cifrada);
    } else {
        engine::PlayerPrefs::SetString(Config::keySesionInicada, "");
        engine::PlayerPrefs::SetString(Config::keyUserPassword, "");
    }

    Config::urlPasarela = engine::json::RequiredText(data, "urlPasarela");
    datos.notificationesCliente = Tomar(data, "notificacionCliente");
    Config::urlWebSocket = engine::json::RequiredText(data, "urlWebsocket");
    Dont_Destroy_datos::ruletasJugadasActivas = Tomar(data, "listaRuletasJugadas");
    Dont_Destroy_datos::ruletasTiempoActivas = Tomar(data, "listaRuletasTiempo");
    // The comparison is on text: "1" selects Guaranies and every other value, "2" for instance,
    // selects Dolares.
    Config::monedaActual = engine::json::RequiredText(data, "idMoneda") == "1" ? Config::TipoMoneda::Guaranies
                                                                               : Config::TipoMoneda::Dolares;
    engine::LogInfo("Moneda Actual: {}",
                    Config::monedaActual == Config::TipoMoneda::Guaranies ? "Guaranies" : "Dolares");

    // This comes last because it starts the next request, which should find the client id, the
    // currency and the addresses of this login already in place.
    StartPost_login_Datos_juego(CodigoDispositivo());
}

void Servidor_Slim::Recuperar_password(const std::string& evento) {
    // Any other event word is ignored, so a button wired with a different word does nothing.
    if (evento != "abrir_url") return;
    const std::string url = Dont_Destroy_datos::instance ? Dont_Destroy_datos::instance->urlRecuperacionPass : "";
    // The web view opens only http and https addresses and logs any other.
    engine::device::WebView::Get().Open(url);
}

// --- registration --------------------------------------------------------------------------------------

std::string Servidor_Slim::NormalizarTelefono(std::string telefono, const std::string& codigo) {
    // Reduces a typed number to its national part, without country code or leading zero. With the
    // code "595", the inputs "595981123456", "+595981123456" and "0981123456" all give
    // "981123456".
    if (EmpiezaCon(telefono, codigo)) telefono.erase(0, codigo.size());
    // A leading plus hides the code from the first test, so the code is tried again once the plus
    // is gone. Without a plus there is no second try, as the first has already dealt with it.
    if (!telefono.empty() && telefono[0] == '+') {
        telefono.erase(0, 1);
        if (EmpiezaCon(telefono, codigo)) telefono.erase(0, codigo.size());
    }
    // The zero goes last because it can stand behind the code: "5950981123456" first becomes
    // "0981123456" and then "981123456". At most one zero is removed.
    if (!telefono.empty() && telefono[0] == '0') telefono.erase(0, 1);
    return telefono;
}

void Servidor_Slim::StartPost_Registro_usu() { StartRoutine(PostRegistroUsu()); }

// Registers the player from the fields of the login screen, then follows the reply to the login
// panel or to the phone verification. A retry goes back through the screen's own send action
// instead of calling this routine with old values.
engine::Routine Servidor_Slim::PostRegistroUsu() {
    engine::Ref<Servidor_Slim> self(this);
    engine::Ref<Login> pantalla = login;
    const PopupRestriction mostrar = PopupLogin();
    auto popup = popups::Nuevo("Atras", "Reintentar", popups::EnPantalla(pantalla, &Login::Exit_p_msg),
                               popups::EnPantalla(pantalla, [](Login& l) { l.PanelRegistrarse("enviarFormulario"); }));
    // A copy of the first two actions, kept so that a reply that cannot be read can put them back
    // on the popup.
    const auto botonesFallo = popup->btn_event;

    // These live outside the filler because the reply handler needs the values exactly as they
    // were sent; by then the player may have changed the fields.
    std::string email, nickname, telefono, password, codigo;
    // Without a form there is nothing to send: the popup must not stay on "Registrando...".
    auto form = Formulario(*popup, mostrar, [&](engine::net::HttpForm& f) {
        if (!pantalla) throw std::runtime_error("no login screen");
        // A field that is not wired on the screen reads as empty text instead of stopping the
        // registration.
        auto leer = [](const engine::Ref<engine::ui::InputField>& campo) {
            return campo ? campo->text() : std::string();
        };
        email = leer(pantalla->inputCorreoElectronico);
        nickname = leer(pantalla->inputNickname);
        telefono = leer(pantalla->inputTelefono);
        password = leer(pantalla->inputPass);
        const std::string elegido = pantalla->phoneNumberCountry ? pantalla->phoneNumberCountry->selectedText() : "";
        bool hallado = false;
        // Only the first dialling code of each country is compared. Countries that share a code do
        // no harm: each match assigns the same text, so the loop can run to the end.
        for (const ISO3166Country& pais : ISO3166::GetCollection()) {
            if (!pais.DialCodes.empty() && pais.DialCodes[0] == elegido) {
                codigo = pais.DialCodes[0];
                hallado = true;
            }
        }
        // Without a known code the phone number could be neither normalised nor sent, so the form
        // is given up and no request goes out.
        if (!hallado) throw std::runtime_error(fmt::format("no country with the dialling code \"{}\"", elegido));
        // Normalised before it is used anywhere, so the form carries code and number apart and the
        // handler can join them without repeating the code.
        telefono = NormalizarTelefono(telefono, codigo);

        f.AddField("ci_usu", "");
        f.AddField("nickname", nickname);
        f.AddField("nombre_usu", "");
        f.AddField("apellido_usu", "");
        f.AddField("codPaisTelefono", codigo);
        f.AddField("fec_nac_usu", "");
        f.AddField("telefono_usu", telefono);
        f.AddField("sexo_usu", "");
        f.AddField("password", password);
        f.AddField("email", email);
        f.AddField("datos_verificados", "");
        f.AddField("cod_maquina", CodigoDispositivo());
        f.AddField("idMaquina", static_cast<std::int64_t>(Datos().idMaquina));
    });
    if (!form) co_return;

    auto peticion = CrearPeticion("addUsuario", std::move(*form));
    peticion->isSuccessful = [self, pantalla, popup, mostrar, botonesFallo, nickname, email, telefono,
                              codigo](const Json& data) {
        if (!self) return;
        // The stop comes before the reply is read, so it happens whatever the reply holds. The
        // empty follow-up is fine, as Stop_Camera tests it before the call.
        if (self->cameraDevice) self->cameraDevice->Stop_Camera({});
        try {
            // Read first: a reply without its values changes nothing and shows the fault, rather than
            // taking the player on with the popup hidden.
            const std::string validacion = engine::json::RequiredText(data, "codigo_validacion");
            const std::int32_t idCliente = engine::json::RequiredInt32(data, "idCliente");
            Dont_Destroy_datos& datos = Datos();
            // The phone is kept with its country code and no plus: "595" and "981123456" become
            // "595981123456", which the phone verification later sends. The nickname also fills
            // the place that takes ruc_cliente after a login.
            datos.SetUser("", nickname, "", {}, nickname, "", codigo + telefono, email, "", 0);
            // A new player has accepted the current terms on the consent panel.
            if (self->config) {
                // The nickname is part of the key, so each player on a shared device has an
                // accepted version of their own.
                engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionTerCond + nickname,
                                               self->config->versionTerminosCondiciones);
                engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionPolPri + nickname,
                                               self->config->versionPoliticaPrivacidad);
            }
            // "0" means no phone check is needed: the screen is reset and the registration closed.
            // "1" leads to the verification panel, with the number written out for the player to
            // check.
            if (validacion == "0") {
                popup->show_panel = false;
                if (pantalla) {
                    pantalla->Resetear_datos();
                    pantalla->RegistroCompletado();
                }
            } else if (validacion == "1") {
                popup->show_panel = false;
                if (pantalla) {
                    if (pantalla->textDescripcionVerifTelefono)
                        pantalla->textDescripcionVerifTelefono->text =
                            "Te enviaremos un SMS al número <color=white>+" + codigo + " " + telefono + "</color>";
                    popups::Activar(pantalla->panelVerifTelefono, true);
                    popups::Activar(pantalla->panel_camera, false);
                }
            }
            // The verification request reads this id from the session when the player sends the
            // code, so it has to be stored by the time this handler ends.
            datos.idCliente = idCliente;
        } catch (const std::exception& e) {
            WriteConsole::Write_Console(debugLogState, e);
            popup->msg = MessagesDisplay::StaticMessage(TypeMessage::ExceptionCatch);
            popup->t_btn = {"Atras", "Reintentar"};
            // The buttons are set again in full, captions, actions and visibility, so the popup
            // offers a way back and a retry whatever state it was in.
            popup->btn_event = botonesFallo;
            popup->show_button = {true, true};
        }
        // One call serves all branches: show_panel, cleared above on success, decides whether it
        // hides the popup or shows the fault.
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar, SonarError());
    co_await peticion->InitPost();
}

// --- phone verification and country check ---------------------------------------------------------------

void Servidor_Slim::StartVerificacionTelefono(const std::string& codigo, const std::string& estado) {
    StartRoutine(PostVerificacionTelefono(codigo, estado));
}

engine::Routine Servidor_Slim::PostVerificacionTelefono(std::string codigo, std::string estado) {
    engine::Ref<Servidor_Slim> self(this);
    engine::Ref<Login> pantalla = login;
    const PopupRestriction mostrar = PopupLogin();
    // The retry captures the code and the state by value and starts a new routine with them, since
    // this one will have ended when the button is pressed.
    auto popup = popups::Nuevo(
        "Atras", "Reintentar", popups::EnPantalla(pantalla, &Login::Exit_p_msg),
        popups::EnPantalla(self, [codigo, estado](Servidor_Slim& s) { s.StartVerificacionTelefono(codigo, estado); }));
    auto form = Formulario(*popup, mostrar, [&](engine::net::HttpForm& f) {
        // The client id and the phone are taken from the session, where the registration or a
        // login has put them, so this request depends on one of those having come first.
        Dont_Destroy_datos& datos = Datos();
        f.AddField("codigo", codigo);
        f.AddField("idCliente", static_cast<std::int64_t>(datos.idCliente));
        f.AddField("estado", estado);
        f.AddField("telefonoCliente", datos.User.telfUsu);
        f.AddField("codMaquina", CodigoDispositivo());
    });
    if (!form) co_return;
    auto peticion = CrearPeticion("validacionTelefono", std::move(*form));
    // The phone is verified: back to the login panel, as after a registration that needs no check.
    peticion->isSuccessful = [pantalla, popup, mostrar](const Json&) {
        popup->show_panel = false;
        if (pantalla) {
            popups::Activar(pantalla->panelVerifTelefono, false);
            popups::Activar(pantalla->panel_login, true);
        }
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

void Servidor_Slim::StartValidateCountry(float lat, float lon) { StartRoutine(PostValidateCountry(lat, lon)); }

// Asks the server whether the game may run at this position. The popup offers no way past the
// check: one button leaves the game and the other asks again with the same coordinates.
engine::Routine Servidor_Slim::PostValidateCountry(float lat, float lon) {
    engine::Ref<Servidor_Slim> self(this);
    const PopupRestriction mostrar = PopupAltaMaquina();
    auto popup =
        popups::Nuevo("Salir del Juego", "Reintentar", popups::EnPantalla(self, &Servidor_Slim::Salir_Juego),
                      popups::EnPantalla(self, [lat, lon](Servidor_Slim& s) { s.StartValidateCountry(lat, lon); }));
    auto form = Formulario(*popup, mostrar, [&](engine::net::HttpForm& f) {
        // An unknown position, 0 and 0, goes out as two empty fields, and the server decides what
        // that means.
        f.AddField("lat", TextoCoordenada(lat));
        f.AddField("lon", TextoCoordenada(lon));
        f.AddField("codMaquina", CodigoDispositivo());
    });
    if (!form) co_return;
    auto peticion = CrearPeticion("restriccionAplicacionPorPais", std::move(*form));
    peticion->isSuccessful = [self, popup, mostrar](const Json& data) {
        // "1" lets the player go on, and the popup built above is not shown by this handler. Any
        // other text blocks with the notice below.
        if (engine::json::RequiredText(data, "estadoPais") == "1") return;
        const std::string url = engine::json::RequiredText(data, "urlPoliticaAzar");
        // The text is optional, unlike the two values above: if it is absent or empty, kAvisoPais
        // is shown instead.
        const auto msg = engine::json::MemberAsText(data, "msg");
        popup->msg = msg && !msg->empty() ? *msg : kAvisoPais;
        popup->t_btn = {"Salir Juego", "Visitar Sitio"};
        // The address is copied into the action because the reply is gone by the time the player
        // presses "Visitar Sitio".
        popup->btn_event = {popups::EnPantalla(self, &Servidor_Slim::Salir_Juego),
                            [url] { engine::device::WebView::Get().Open(url); }};
        popup->show_button = {true, true};
        popup->Mostrar(mostrar);
    };
    AsignarFallos(*peticion, popup, mostrar);
    co_await peticion->InitPost();
}

}  // namespace karuvel
