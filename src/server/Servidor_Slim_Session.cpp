// The onboarding requests of the game-server client for the machine: the app login, the machine login
// and machine registration, and the game data that starts the load of the machine scene.

#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Onboarding.h"
#include "server/Servidor_Slim_Popups.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/Encrypt.h"
#include "core/ISO3166.h"
#include "core/WebsocketSharp.h"
#include "machine/Management_game.h"
#include "onboarding/Alta_maquina.h"
#include "onboarding/Codigo_qr.h"
#include "onboarding/Geolocation.h"
#include "onboarding/Login.h"
#include "onboarding/Pre_registro.h"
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

// Stands in for the coin value when the machine login sends an empty "moneda". The registration
// reply has no such fallback and must bring an integer.
constexpr double kMonedaPorDefecto = 1000;
// Roughly 0.51, a half-transparent black. The session requests set the background to 1 when they
// start and come back to this value once the screen may show through.
constexpr float kAlfaFondoPopup = 130.0f / 255.0f;

// A venue id is only stored when the server sends one.
void EnteroSiNoVacio(const Json& data, std::string_view key, std::int32_t& destino) {
    // An empty text leaves destino as it was, so a venue id already in the Config survives a reply
    // that has none. A text that is not empty must then read as a 32-bit integer.
    if (engine::json::RequiredText(data, key).empty()) return;
    destino = engine::json::RequiredInt32(data, key);
}

// Cuts the text at each comma and keeps empty parts, without trimming: "a,,b" gives "a", "" and
// "b", and "a," gives "a" and "". An empty text gives one empty part, so the result always has at
// least one element.
std::vector<std::string> Separar(const std::string& texto) {
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (true) {
        std::size_t coma = texto.find(',', inicio);
        // On the last part coma is npos and the count becomes huge; substr cuts it to what is left
        // of the text. inicio is at most the text's length, even after a trailing comma, so substr
        // does not throw.
        partes.push_back(texto.substr(inicio, coma - inicio));
        if (coma == std::string::npos) return partes;
        inicio = coma + 1;
    }
}

// The popup panel of a screen and its progress view (the last child).
void MostrarVistaMensaje(const engine::Ref<engine::GameObject>& panel) {
    // Child 0 is the message and the last child is the progress view. Children between them are
    // left as they are, so the order of the panel's children in the scene matters here and in
    // MostrarVistaProgreso.
    if (!panel || panel->childCount() == 0) return;
    if (engine::GameObject* mensaje = panel->GetChild(0)) mensaje->SetActive(true);
    if (engine::GameObject* progreso = panel->GetChild(panel->childCount() - 1)) progreso->SetActive(false);
}

// Paints the panel opaque black and leaves just its last child active: with four children, 0 to 2
// go off and 3 goes on. MostrarVistaMensaje turns child 0 back on when the request fails, but does
// not restore the colour.
void MostrarVistaProgreso(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    if (auto* fondo = panel->GetComponent<engine::ui::Image>()) fondo->color = engine::ui::Color{0, 0, 0, 1};
    const int hijos = panel->childCount();
    for (int i = 0; i < hijos; ++i) panel->GetChild(i)->SetActive(i == hijos - 1);
}

}  // namespace

// The machine-registration popup covers the screen in black while a session request runs, and lets
// the screen show through once it is done.
void Servidor_Slim::FondoPopupAltaMaquina(float alpha) {
    // Without the screen or its popup panel this does nothing, so the requests can call it without
    // checking. Only the colour changes; whether the panel is visible is up to the popup calls.
    if (!altaMaquina || !altaMaquina->panel_msg_alt_maq) return;
    if (auto* fondo = altaMaquina->panel_msg_alt_maq->GetComponent<engine::ui::Image>())
        fondo->color = engine::ui::Color{0, 0, 0, alpha};
}

void Servidor_Slim::RestrictionCountryGeolocalization() {}

// --- app login -----------------------------------------------------------------------------------------

void Servidor_Slim::StartLoginApp() { StartRoutine(PostLoginApp()); }

// Covers the screen, posts the device code and hands the reply to AplicarLoginApp. "Reintentar"
// goes back through the screen's LoginApp, so a retry is a whole new request with its own popup
// and form.
engine::Routine Servidor_Slim::PostLoginApp() {
    // The reply comes after a suspension, when the client or the screen may be gone. The callbacks
    // therefore hold Refs and test them before use instead of relying on this.
    engine::Ref<Servidor_Slim> self(this);
    engine::Ref<Alta_maquina> alta = altaMaquina;
    auto popup = popups::Nuevo(
        "Salir del Juego", "Reintentar", [] { engine::Application::Quit(); },
        popups::EnPantalla(alta, &Alta_maquina::LoginApp));
    FondoPopupAltaMaquina(1);
    const PopupRestriction mostrar = PopupAltaMaquina();

    // No game type is chosen at this point, so idJuego goes to -1 until PostLoginMaquina sets the
    // chosen one. If no form comes back, the routine ends before a request is created.
    auto form = Formulario(*popup, mostrar, [](engine::net::HttpForm& f) {
        Datos().idJuego = -1;
        f.AddField("codMaquina", CodigoDispositivo());
    });
    if (!form) co_return;
    auto peticion = CrearPeticion("loginApp", std::move(*form));
    peticion->activeValidationTrans = false;
    peticion->isSuccessful = [self](const Json& data) {
        if (self) self->AplicarLoginApp(data);
    };
    AsignarFallos(*peticion, popup, mostrar, SonarError());
    co_await peticion->InitPost();
}

// Runs inside the success handler, where a throw becomes a client fault with its popup. Values are
// stored as they are read, so those taken before a throw stay; a retry must be able to run over
// them again. The press of the first button comes last because it starts the machine login, which
// relies on the settings stored here.
void Servidor_Slim::AplicarLoginApp(const Json& data) {
    Dont_Destroy_datos& datos = Datos();
    if (!config) throw std::runtime_error("no Config");
    if (!altaMaquina) throw std::runtime_error("no machine-registration screen");
    Alta_maquina& alta = *altaMaquina;

    datos.Key = engine::json::RequiredText(data, "token");
    // The popup is closed before the game types are read. If a later field is at fault, the
    // client-fault handler opens it again with the error text.
    alta.Panel_msg_alt_maq(false, "", {}, {}, {}, false);
    FondoPopupAltaMaquina(kAlfaFondoPopup);

    const Json& tipos = engine::json::RequiredList(data, "tiposJuegos");
    // Finds repeats within this one reply: ids 3, 5, 3 throw at the third entry. Ids known from an
    // earlier app login do not count, since the set starts empty each time.
    std::set<int> vistos;
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        const int id = engine::json::RequiredInt32(tipos[i], "id_juego");
        // Only state 1 makes a game type unavailable; 0, 2 or another integer leaves it available.
        const bool disponible = engine::json::RequiredInt32(tipos[i], "estado_juego") != 1;
        if (!vistos.insert(id).second) throw std::runtime_error(fmt::format("game type {} listed twice", id));
        // A retried app login lists the same game types again: the newer state replaces the older.
        alta.juegosDisponibles[id] = disponible;
        alta.EstadoBotonesTipoJuegos(id);

        // Types and buttons are paired by position, not by id: the third listed type takes
        // btnTiposJuegos[2]. A list longer than the buttons is a fault of the reply, while a
        // shorter one leaves the remaining buttons untouched.
        if (i >= alta.btnTiposJuegos.size() || !alta.btnTiposJuegos[i])
            throw std::runtime_error(fmt::format("no game-type button at position {}", i));
        if (idsBotonesTiposJuegos.size() <= i) idsBotonesTiposJuegos.resize(i + 1);
        // Must be read before the next line fills the slot. An empty slot means that this position
        // has no listener yet; adding one again on a retried login would make a single press start
        // several machine logins.
        const bool sinAccion = !idsBotonesTiposJuegos[i].has_value();
        idsBotonesTiposJuegos[i] = id;
        if (sinAccion) {
            engine::Ref<Servidor_Slim> self(this);
            engine::Ref<Alta_maquina> pantalla = altaMaquina;
            // The listener keeps the position, not the id, and looks the id up when pressed. If
            // the first login puts id 3 at position 0 and a retry puts id 5 there, the same
            // listener then logs in with 5.
            alta.btnTiposJuegos[i]->onClick.AddListener([self, pantalla, i] {
                if (!self || !pantalla || i >= self->idsBotonesTiposJuegos.size()) return;
                const int idJuego = self->idsBotonesTiposJuegos[i].value_or(0);
                engine::LogInfo("IdJuego: {}", idJuego);
                pantalla->Login_maquina(idJuego);
            });
        }
    }

    config->urlPoliticaAzar = engine::json::RequiredText(data, "urlPoliticaAzar");
    if (engine::json::RequiredText(data, "validacionGeolocalizacion") == "1") RestrictionCountryGeolocalization();
    // Decides what PostLoginMaquina does with an unregistered machine: a virtual machine when this
    // is on, the QR scanner when it is off. Only the exact text "1" turns it on.
    config->autoAddMaquina = engine::json::RequiredText(data, "autoAddMaquina") == "1";
    Config::urlWebSocket = engine::json::RequiredText(data, "urlWebsocket");
    engine::LogInfo("urlWebSocket: {}", engine::device::AddressForLog(Config::urlWebSocket));

    // The channel opens once for the whole run; a bad address ends this reply as a client fault.
    if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get()) {
        if (!canal->estadoConectado) canal->Conectar();
    } else {
        engine::LogWarning("Servidor_Slim: no realtime channel to open");
    }

    // The first listed game type is chosen at once, whether it is available or not.
    if (!alta.btnTiposJuegos.empty() && alta.btnTiposJuegos[0] && !tipos.empty()) alta.btnTiposJuegos[0]->Press();
}

// --- machine login -------------------------------------------------------------------------------------

void Servidor_Slim::StartPost_login_maquina(int idJuego) { StartRoutine(PostLoginMaquina(idJuego)); }

// Logs this device in for one game type. The reply has three ways on: success stores the machine's
// data and tries the kept user login, two refusal codes lead to registration, and other failures
// show the popup. "Reintentar" repeats the login with the same idJuego.
engine::Routine Servidor_Slim::PostLoginMaquina(int idJuego) {
    engine::Ref<Servidor_Slim> self(this);
    engine::Ref<Alta_maquina> alta = altaMaquina;
    auto popup = popups::Nuevo(
        "Salir del Juego", "Reintentar", [] { engine::Application::Quit(); },
        popups::EnPantalla(alta, [idJuego](Alta_maquina& a) { a.Login_maquina(idJuego); }));
    FondoPopupAltaMaquina(1);
    const PopupRestriction mostrar = PopupAltaMaquina();

    auto form = Formulario(*popup, mostrar, [idJuego](engine::net::HttpForm& f) {
        Datos().idJuego = idJuego;
        f.AddField("codigo_maquina", CodigoDispositivo());
        f.AddField("contrasena", Config::MachinePassword());
        f.AddField("id_juego", static_cast<std::int64_t>(idJuego));
        f.AddField("tokenAndroid", engine::PlayerPrefs::GetString(Config::keyTokenFcm, ""));
    });
    if (!form) co_return;
    auto peticion = CrearPeticion("loginMaquina", std::move(*form));
    peticion->isSuccessful = [self, popup](Json& data) {
        if (!self) return;
        // The machine's data goes in first. If a field is at fault, the throw leaves the handler
        // here and the kept user is not signed in on a half-configured machine.
        self->AplicarLoginMaquina(data);
        popup->msg = "Ingresando...";
        self->IniciarSesionGuardada();
    };
    AsignarFallos(*peticion, popup, mostrar, SonarError());
    // Wraps the handler that AsignarFallos has just set, so it must come after that call. The
    // capture copies the old handler before the assignment replaces it; rechazo is therefore the
    // popup's handler and not this lambda calling itself.
    peticion->onErrorServer = [self, mostrar, rechazo = peticion->onErrorServer](const std::string& error, Json& data) {
        if (error != "errorcodigo" && error != "errorRelacionJuego") {
            rechazo(error, data);
            return;
        }
        // Not a machine of this game type yet: register it, no error shown (still a refusal: without
        // its text it is a fault of the reply).
        popups::MensajeRechazo(error, data);
        if (!self) return;
        if (self->config && self->config->autoAddMaquina) {
            if (self->altaMaquina) self->altaMaquina->Maquina_virtual();
        } else if (self->codigoQr) {
            // The popup stays over the screen until this callback runs. It then swaps the
            // game-type panel for the registration panel before hiding the popup, so the user does
            // not see the old panel in between.
            self->codigoQr->Iniciar_Camera([self, mostrar] {
                if (!self || !self->altaMaquina) return;
                popups::Activar(self->altaMaquina->panelTiposJuegosGuaranies, false);
                popups::Activar(self->altaMaquina->panelAltaMaquina, true);
                popups::Ocultar(mostrar);
                self->FondoPopupAltaMaquina(kAlfaFondoPopup);
            });
        } else {
            engine::LogWarning("Servidor_Slim: no QR scanner to register the machine");
        }
    };
    co_await peticion->InitPost();
}

// Copies the reply into the Config and the data object shared by the scenes, field by field. A
// throw part way keeps what was already stored, and the retry writes it all again.
void Servidor_Slim::AplicarLoginMaquina(Json& data) {
    Dont_Destroy_datos& datos = Datos();
    if (!config) throw std::runtime_error("no Config");
    config->SetConfigSorteos(data);
    config->limite_pago = LimitePago(data);
    // The machine scene adds it as credits: a count below 0 or past a counter is a fault of the reply.
    std::string falla;
    auto credito =
        engine::json::CountInRange(data, "credito_maquina", std::numeric_limits<std::int32_t>::max(), &falla);
    if (!credito) throw std::runtime_error(falla);
    // The range check above makes this cast exact: 2147483647 is accepted, while -1 or 2147483648
    // has already thrown instead of wrapping to another amount.
    datos.creditoMaquina = static_cast<std::int32_t>(*credito);
    EnteroSiNoVacio(data, "id_local", config->idLocal);
    EnteroSiNoVacio(data, "id_sucursal", config->idSucursal);
    datos.idMFisica = engine::json::RequiredInt32(data, "id_mf");
    if (login) popups::Activar(login->canvas_login, true);
    if (altaMaquina) {
        popups::Activar(altaMaquina->canvas_alta_maquina, false);
        popups::Activar(altaMaquina->canvas_pre_registrado, false);
    }
    const std::string moneda = engine::json::RequiredText(data, "moneda");
    // Only an empty text takes the default of 1000. A "0" is a value the server sent and is kept
    // as 0.
    datos.monedaMaquina = moneda.empty() ? kMonedaPorDefecto : engine::json::NumberOf(moneda, "moneda");
    datos.urls_veralto = TomarNoNulo(data, "urls_veralto");
    Json urls = TomarNoNulo(data, "urls_karuvel");
    // The list is checked in a local variable before it is moved into datos, so a reply with the
    // wrong type leaves the earlier list in place. Registration does the same.
    if (!urls.is_array()) throw std::runtime_error("\"urls_karuvel\" is not a list");
    datos.urls_karuvel = std::move(urls);
    datos.urlVeraltoCompraBonos = engine::json::RequiredText(data, "url_compra_bonos");
    config->versionTerminosCondiciones = engine::json::RequiredText(data, "versionTerminosCondiciones");
    config->versionPoliticaPrivacidad = engine::json::RequiredText(data, "versionPoliticaPrivacidad");
    datos.urlRecuperacionPass = engine::json::RequiredText(data, "urlRecuperacionPass");
    datos.idMaquina = engine::json::RequiredInt32(data, "idMaquina");
}

// After the machine login: the kept login signs the user in by itself, or the login screen waits.
void Servidor_Slim::IniciarSesionGuardada() {
    const PopupRestriction ocultar = PopupAltaMaquina();
    // A missing entry reads as an empty text, which means that no user was kept on this device.
    // The popup is then hidden and the login screen, already activated by AplicarLoginMaquina,
    // waits for input.
    const std::string ciUsu = engine::PlayerPrefs::GetString(Config::keySesionInicada, "");
    if (ciUsu.empty()) {
        popups::Ocultar(ocultar);
        return;
    }
    const std::string cifrada = engine::PlayerPrefs::GetString(Config::keyUserPassword, "");
    // A kept user without a password, or one that no longer decrypts (another device code, a damaged
    // store), must not be sent as a password: the user types it.
    std::optional<std::string> password =
        cifrada.empty() ? std::nullopt : Encrypt::TryDecryptAes(cifrada, Config::KeyEncrypt());
    if (!password) {
        engine::LogWarning("Servidor_Slim: the kept login has no usable password; the login screen waits");
        popups::Ocultar(ocultar);
        return;
    }
    engine::Ref<Servidor_Slim> self(this);
    // The position may arrive after this function has returned, so the user and the password are
    // captured by value. The password is copied out of its optional, which is a local and would be
    // gone by then.
    Geolocalization([self, ciUsu, password = *password](float lat, float lon) {
        if (!self) return;
        if (self->login) self->login->Panel_msg_login(true, "Ingresando...", {}, {}, {}, true);
        // The password comes before the user in this call. Both are strings, so swapping them
        // would still compile.
        self->StartPost_Login_usu(password, ciUsu, "loguin", lat, lon);
    });
}

// --- machine registration ------------------------------------------------------------------------------

void Servidor_Slim::StartPost_regis_alta_maquina(const std::string& codMaquina, const std::string& password,
                                                 const std::string& local) {
    StartRoutine(PostAltaMaquina(codMaquina, password, local));
}

// The texts are taken by value on purpose: the routine's frame then owns them across the co_await.
// References passed on from StartPost_regis_alta_maquina could outlive the caller's strings.
// PostDatosJuego takes its code by value for the same reason.
engine::Routine Servidor_Slim::PostAltaMaquina(std::string codMaquina, std::string password, std::string local) {
    engine::Ref<Servidor_Slim> self(this);
    engine::Ref<Alta_maquina> alta = altaMaquina;
    engine::Ref<Codigo_qr> qr = codigoQr;
    const PopupRestriction mostrar = PopupAltaMaquina();
    // Undoes the estado_scaneo mark that this routine sets before posting. Each way out of a
    // failed registration has to call it, or the mark would stay set and hold the scanner back.
    auto leerDeNuevo = [qr] {
        if (qr) qr->estado_scaneo = false;
    };
    auto popup = popups::Nuevo(
        "Atras", "Reintentar",
        [mostrar, leerDeNuevo] {
            popups::Ocultar(mostrar);
            leerDeNuevo();
        },
        // The retry registers the venue of this registration again.
        [alta, local, leerDeNuevo] {
            if (alta) alta->Maquina_generador(local);
            leerDeNuevo();
        });
    // Marks the scan as taken while its registration is under way. Success does not clear the
    // mark, since the camera is stopped there.
    if (qr) qr->estado_scaneo = true;

    engine::net::HttpForm form;
    form.AddField("cod_maquina", codMaquina);
    form.AddField("id_local", local);
    form.AddField("tokenAndroid", engine::PlayerPrefs::GetString(Config::keyTokenFcm, ""));
    form.AddField("password", password);
    auto peticion = CrearPeticion("addMaquinas", std::move(form));
    peticion->isSuccessful = [self, popup, mostrar](Json& data) {
        if (!self) return;
        Dont_Destroy_datos& datos = Datos();
        if (!self->config) throw std::runtime_error("no Config");
        Config& config = *self->config;
        EnteroSiNoVacio(data, "id_local", config.idLocal);
        EnteroSiNoVacio(data, "id_sucursal", config.idSucursal);
        datos.urls_veralto = TomarNoNulo(data, "urls_veralto");
        Json urls = TomarNoNulo(data, "urls_karuvel");
        if (!urls.is_array()) throw std::runtime_error("\"urls_karuvel\" is not a list");
        datos.urls_karuvel = std::move(urls);
        // Whole credits only: a decimal coin value is a fault of this reply.
        datos.monedaMaquina = engine::json::RequiredInt32(data, "moneda");
        datos.idMFisica = engine::json::RequiredInt32(data, "id_mf");
        config.versionTerminosCondiciones = engine::json::RequiredText(data, "versionTerminosCondiciones");
        config.versionPoliticaPrivacidad = engine::json::RequiredText(data, "versionPoliticaPrivacidad");
        datos.idMaquina = engine::json::RequiredInt32(data, "idMaquina");
        // Reached only when every field above has been read, so a faulty reply leaves the camera
        // running for another scan. StopCamera is a routine of its own and has to be started,
        // because this handler cannot wait for it.
        if (self->codigoQr) self->StartRoutine(self->codigoQr->StopCamera({}));
        if (self->altaMaquina) self->altaMaquina->Alta_completada();
        // Closes the popup by sending it once more through the same call shape with its panel
        // switched off.
        popup->show_panel = false;
        popup->Mostrar(mostrar);
    };
    // A fault lets the scanner read again, and so does either answer to the update prompt, as the
    // popup's own buttons do.
    popups::Rechazo(*peticion, popup, mostrar, [self, popup, leerDeNuevo](const std::string& error, const Json&) {
        // Other refusals keep the "Atras" and "Reintentar" buttons made above, which already call
        // leerDeNuevo. Only the update prompt brings buttons that do not.
        if (error != "actualizar" || !self) return;
        self->PopupActualizar(*popup);
        // Has to follow PopupActualizar, which fills in the buttons being wrapped. Each new action
        // captures a copy of the old one before replacing it, so it runs the prompt's own action
        // first and then frees the scanner.
        for (Accion& accion : popup->btn_event)
            accion = [actualizar = accion, leerDeNuevo] {
                actualizar();
                leerDeNuevo();
            };
    });
    // On a client fault the scanner is freed at once, before the popup shows. After a refusal it
    // waits until the user presses a button.
    popups::FalloCliente(*peticion, popup, mostrar, leerDeNuevo);
    co_await peticion->InitPost();
}

// --- game data and the machine-scene load --------------------------------------------------------------

void Servidor_Slim::StartPost_login_Datos_juego(const std::string& codMaquina) {
    StartRoutine(PostDatosJuego(codMaquina));
}

// Serves two screens, login and pre-registration. It picks the panel, progress bar and button
// actions of the one in use, shows its progress view, and on success lets the scene load drive
// that same bar.
engine::Routine Servidor_Slim::PostDatosJuego(std::string codMaquina) {
    engine::Ref<Servidor_Slim> self(this);
    engine::Ref<Login> pantallaLogin = login;
    engine::Ref<Pre_registro> pantallaPre = preRegistro;
    // The choice is made once, before the request, so the answer goes to the screen that started
    // it even if another canvas becomes active meanwhile. Pre-registration counts only while its
    // canvas is active; otherwise the login screen is used.
    const bool desdePreRegistro =
        pantallaPre && pantallaPre->canvas_pre_registrado && pantallaPre->canvas_pre_registrado->activeSelf();

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Slider> barra;
    engine::Ref<engine::ui::Text> texto;
    PopupRestriction mostrar;
    Accion atras;
    Accion reintentar;
    if (desdePreRegistro) {
        panel = pantallaPre->panel_msg_pr_regis;
        barra = pantallaPre->progresoBarra;
        texto = pantallaPre->txtProgresoActual;
        mostrar = PopupPreRegistro();
        atras = popups::EnPantalla(pantallaPre, &Pre_registro::Ocultar_panel_error);
        reintentar = popups::EnPantalla(pantallaPre, &Pre_registro::Jugador_ocasional);
    } else {
        // If the login screen is gone, panel, barra and texto stay empty. The helpers and the
        // success handler test them, and the EnPantalla actions then do nothing.
        if (pantallaLogin) {
            panel = pantallaLogin->panel_msg_login;
            barra = pantallaLogin->progresoBarra;
            texto = pantallaLogin->txtProgresoActual;
        }
        mostrar = PopupLogin();
        atras = popups::EnPantalla(pantallaLogin, &Login::Exit_p_msg);
        reintentar = popups::EnPantalla(pantallaLogin, &Login::Ingresar);
    }

    // This popup starts without captions or actions, unlike those made with popups::Nuevo;
    // prepararFallo fills them in if the request fails. The panel is switched to its progress view
    // after Mostrar, so that view has the last word on which children are visible.
    auto popup = std::make_shared<PopupPeticion>();
    popup->Mostrar(mostrar);
    MostrarVistaProgreso(panel);

    engine::net::HttpForm form;
    form.AddField("codigo_maquina", codMaquina);
    form.AddField("idMaquina", static_cast<std::int64_t>(
                                   Dont_Destroy_datos::instance ? Dont_Destroy_datos::instance->idMaquina : 0));
    auto peticion = CrearPeticion("datosMaquina", std::move(form));
    peticion->isSuccessful = [self, barra, texto](const Json& data) {
        if (!self) return;
        Dont_Destroy_datos& datos = Datos();
        if (!self->config) throw std::runtime_error("no Config");
        const std::string bonus = engine::json::RequiredText(data, "bonus");
        const std::string bonoCocos = engine::json::RequiredText(data, "bono_cocos");
        const std::string combinacion = engine::json::RequiredText(data, "combinacion_cocos");
        // The three values are used as one set. If bonus and bono_cocos have text but
        // combinacion_cocos is empty, all three come from the machine's initial values, so a
        // current bonus is never paired with an initial combination.
        if (!bonus.empty() && !bonoCocos.empty() && !combinacion.empty()) {
            datos.bonus_servidor = bonus;
            datos.bono_cocos_servidor = bonoCocos;
            datos.combinacion_coco = Separar(combinacion);
        } else {
            datos.bonus_servidor = engine::json::RequiredText(data, "bonus_ini_maquina");
            datos.bono_cocos_servidor = engine::json::RequiredText(data, "bono_coco_maquina_inicial");
            datos.combinacion_coco = Separar(engine::json::RequiredText(data, "combi_coco_maquina_ini"));
        }
        self->config->ConfiguracionBonus(data);
        self->config->ConfiguracionBonoCoco(data);
        // The bar goes back to empty before the load takes it over. The load is the last step, so
        // a reply with a faulty field shows its error here and does not start the machine scene.
        if (barra) barra->SetValue(0);
        self->StartRoutine(Management_game::LoadAsyncScene(kMachineSceneIndex, barra, texto));
    };
    // Either failure leaves the progress view for the message, with both ways on: back, or again.
    auto prepararFallo = [self, panel, popup, atras, reintentar] {
        MostrarVistaMensaje(panel);
        if (self) self->SonidoError();
        popup->gif = false;
        popup->t_btn = {"Atras", "Reintentar"};
        popup->btn_event = {atras, reintentar};
        popup->show_button = {true, true};
    };
    // No update prompt here: an update refusal too shows its text with back and again.
    popups::Rechazo(*peticion, popup, mostrar, [prepararFallo](const std::string&, const Json&) { prepararFallo(); });
    popups::FalloCliente(*peticion, popup, mostrar, prepararFallo);
    co_await peticion->InitPost();
}

}  // namespace karuvel
