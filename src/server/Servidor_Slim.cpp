/*
 * Holds the base that the server requests build on: scene start-up, the server address, request
 * creation, page opening and the JSON and HTML helpers. Awake finds the shared configuration and
 * the retry button. Start then fills the message list and, in the machine scene alone, restores
 * the play references, asks for storage permissions and has the wallet request the first balance.
 * Page addresses come from the session store; when it lacks an entry, the handlers log a warning
 * and open nothing.
 */
#include "core/UnknownEvent.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "server/Servidor_Slim_Popups.h"

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/HtmlToText.h"
#include "platform/device/Browser.h"
#include "platform/device/Permissions.h"
#include "platform/device/WebView.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/html/Document.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "wallet/Club_veralto.h"
#include "wallet/Monedero_class.h"

namespace karuvel {
namespace {

constexpr const char* kPermisoLectura = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* kPermisoEscritura = "android.permission.WRITE_EXTERNAL_STORAGE";

// Ids of the client's own message list; nothing shows their texts.
constexpr const char* kIdsMensajes[] = {"errorPassword",      "actualizar",    "errorCi",          "maqBloqueada",
                                        "userBloqueado",      "errorQr",       "errorArchivo",     "userDuplicated",
                                        "operacionEnProceso", "montoExcedido", "saldoInsuficiente"};

// Serialises the id table into the JSON text that Start hands to `messages`.
std::string ListaMensajes() {
    engine::json::Json list = engine::json::Json::array();
    for (const char* id : kIdsMensajes) list.push_back({{"id", id}, {"content", ""}, {"code", 0}});
    return list.dump();
}

// An entry of the app's address list as text; none when the list is too short or the entry not text.
std::optional<std::string> EntradaUrlsKaruvel(std::size_t entrada) {
    Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
    // The size test precedes the indexing: entry 2 needs a list of at least three elements.
    if (!datos || !datos->urls_karuvel.is_array() || datos->urls_karuvel.size() <= entrada) return std::nullopt;
    return engine::json::ValueAsText(datos->urls_karuvel[entrada]);
}

}  // namespace

// The path is appended as it stands, so a "server-url" ending in a slash would yield a double
// slash.
std::string Servidor_Slim::urlServidor() {
    return engine::Settings::Get().GetString("server-url") + "/server/public/api";
}

void Servidor_Slim::Awake() {
    if (engine::GameObject* persistente = engine::Find("dontDestroy")) config = persistente->GetComponent<Config>();
    // Covers both a missing object and an object without the component.
    if (!config) engine::LogWarning("Servidor_Slim: no Config on \"dontDestroy\"");
    if (EnEscenaMaquina() && panel_test_internet) {
        // The retry button is found by position, under the panel's second child, so reordering
        // those children breaks the lookup.
        if (engine::GameObject* segundo = panel_test_internet->GetChild(1))
            reintentar_boton = segundo->GetComponentInChildren<engine::ui::Button>(true);
    }
}

void Servidor_Slim::Start() {
    debugLogState = false;
    messages.emplace(ListaMensajes());
    // The message list is filled before this return because both scenes need it; the rest is for
    // the machine scene.
    if (!EnEscenaMaquina()) return;

    // The references go back into the store before the balance is requested, because plays left
    // unanswered by an earlier run are settled once that balance is in.
    if (Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get()) {
        datos->refMaqJuegoDoblado = engine::PlayerPrefs::GetString("refMaqJuegoDoblado", "");
        datos->refMaqJuegoPrincipal = engine::PlayerPrefs::GetString("refMaqJuegoPrincipal", "");
    } else {
        engine::LogWarning("Servidor_Slim: no session store for the play references");
    }
    PedirPermisosAlmacenamiento();
    // The flag is static and outlives the scene, so a later visit would otherwise start with the
    // value the previous one left.
    isFullInitiate = false;
    if (clubVeralto) popups::Activar(clubVeralto->moneda_club_veralto, false);
    if (monedero) monedero->Panel_actualizar_val_credi("actualizar_valores", "iniciar_juego");
    else engine::LogWarning("Servidor_Slim: no wallet to ask the first balance");
}

void Servidor_Slim::PedirPermisosAlmacenamiento() {
    auto& permisos = engine::device::Permissions::Get();
    if (!permisos.IsGranted(kPermisoLectura)) permisos.Request(kPermisoLectura);
    // The `else` pairs with the write check alone, so the log line says nothing about the read
    // permission.
    if (!permisos.IsGranted(kPermisoEscritura)) permisos.Request(kPermisoEscritura);
    else engine::LogInfo("We have permission to access external storage!");
}

// Without an object or a scene the answer is false, and Start then skips the machine scene's
// steps.
bool Servidor_Slim::EnEscenaMaquina() const {
    const engine::Scene* escena = gameObject() ? gameObject()->scene() : nullptr;
    return escena && escena->buildIndex() == kMachineSceneIndex;
}

void Servidor_Slim::Panel_Actualizar(const std::string& evento) {
    if (evento == "actualizar") {
        auto url = EntradaUrlsKaruvel(0);
        if (!url) {
            engine::LogWarning("Servidor_Slim: no update page to open");
            return;
        }
        engine::LogInfo("{}", engine::device::AddressForLog(*url));
        engine::Application::OpenURL(*url);
    } else if (evento == "denegar") {
        engine::Application::Quit();
    } else {
        LogUnknownEvent(*this, "Panel_Actualizar", evento);
    }
}

void Servidor_Slim::Terminos_Condiciones(const std::string& evento) {
    int entrada = evento == "terminos_condiciones" ? 1 : evento == "politica_privacidad" ? 2 : -1;
    // The -1 of an unknown event must be rejected before the cast below, which would turn it into
    // a huge index and have it reported as a missing page.
    if (entrada < 0) {
        LogUnknownEvent(*this, "Terminos_Condiciones", evento);
        return;
    }
    auto url = EntradaUrlsKaruvel(static_cast<std::size_t>(entrada));
    if (!url) {
        engine::LogWarning("Servidor_Slim: no page {} to open", entrada);
        return;
    }
    engine::device::WebView::Get().Open(*url);
}

void Servidor_Slim::Salir_Juego() { engine::Application::Quit(); }

// The object test comes first, so arrays, texts and null give false. A key holding null still
// counts as present, so callers must check the value itself.
bool Servidor_Slim::JsonDataContainsKey(const Json& value, std::string_view key) {
    return value.is_object() && value.contains(key);
}

// Wraps the fragment in a whole document before parsing it. A failed parse returns an empty
// string, so only the log tells it apart from a fragment without text.
std::string Servidor_Slim::FromHtmlString(const std::string& html) {
    const std::string espacios(12, ' ');
    const std::string documento = "<!DOCTYPE html>\r\n" + espacios + "<html>\r\n" + espacios + "<body>" + html +
                                  "</body>\r\n" + espacios + "</html>";
    auto parsed = engine::html::Document::Parse(documento);
    if (!parsed) {
        engine::LogWarning("Servidor_Slim: an HTML text could not be read");
        return {};
    }
    return HtmlToText::ConvertDoc(*parsed);
}

// The endpoint carries no leading slash: "loginApp" becomes urlServidor() followed by "/loginApp".
std::shared_ptr<RequestServer> Servidor_Slim::CrearPeticion(std::string_view endpoint,
                                                            engine::net::HttpForm form) const {
    return std::make_shared<RequestServer>(urlServidor() + "/" + std::string(endpoint), std::move(form));
}

engine::Routine Servidor_Slim::AnimacionCarga(engine::Ref<Servidor_Slim> servidor,
                                              engine::Ref<engine::ui::RawImage> imagen) {
    std::size_t contador = 0;
    co_await engine::WaitForSecondsRealtime(0.01f);
    while (servidor && imagen) {
        // The list is fetched anew after each wait and the reference never crosses a co_await,
        // since the client may be gone or its list changed by then.
        const auto& frames = servidor->list_gift;
        if (!frames.empty()) {
            // With three frames the counter runs 0, 1, 2 and wraps at 3. Testing before indexing
            // also covers a list that shrank during the wait.
            if (contador >= frames.size()) contador = 0;
            imagen->texture = frames[contador];
            ++contador;
        }
        co_await engine::WaitForSecondsRealtime(0.01f);
    }
}

}  // namespace karuvel
