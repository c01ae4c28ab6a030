// Arbitrary reply bodies for every game-server request of the composed machine scene, through the
// request layer with the scripted HTTP client, and arbitrary realtime wheel commands. The first byte
// picks the request (or the wheel command), the rest is the body. Each input gets a freshly loaded
// scene and two seconds of frames, so popups, retries and animations the reply starts run too.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "core/WebsocketSharp.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/RuntimeImpl.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpClient.h"
#include "platform/threads/MainThreadDispatcher.h"
#include "scenes/MachineScene.h"
#include "server/Servidor_Slim.h"
#include "wheel/ManageLuckyWheel.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace karuvel;

namespace {

using Pedido = std::function<void(Servidor_Slim&)>;

const std::vector<Pedido>& Pedidos() {
    static const Servidor_Slim::ApuestasJugada apuestas{"0", "0", "0", "3", "0", "0", "0", "0"};
    static const Servidor_Slim::ApuestaDoblado doblado{"0", "1"};
    static const std::vector<Pedido> pedidos = {
        [](Servidor_Slim& s) { s.StartAddJugada(apuestas, 3, 0); },
        [](Servidor_Slim& s) { s.StartVerificacionJugadaPrincipal(apuestas, 3, 0); },
        [](Servidor_Slim& s) { s.StartPostAddDoblado(doblado, 120, 0, 5, 3); },
        [](Servidor_Slim& s) { s.StartVerificacionJugadaDoblado(doblado, 120, 0, 5, 3); },
        [](Servidor_Slim& s) { s.StartConfirmacionPremPromocion(); },
        [](Servidor_Slim& s) { s.StartPostClubVeralto(); },
        [](Servidor_Slim& s) { s.StartPost_Saldo(""); },
        [](Servidor_Slim& s) { s.StartPost_Transferencia_bille_juego(50000, "ana", "1", ""); },
        [](Servidor_Slim& s) { s.StartPost_Transferencia_juego_bille(20000, "ana", "1", ""); },
        [](Servidor_Slim& s) { s.StartCargaCreditos(); },
        [](Servidor_Slim& s) { s.StartAddJugadaRuleta(71, 0); },
        [](Servidor_Slim& s) { s.StartConfirmacion(71); },
        [](Servidor_Slim& s) { s.StartVerificacionDatos(); },
        [](Servidor_Slim& s) { s.StartPost_cam_contra("vieja", "nueva"); },
        [](Servidor_Slim& s) { s.StartPost_cambiar_datos_per("981123456", "ana@correo.test", "ana"); },
        [](Servidor_Slim& s) { s.StartPost_Movimientos("2026-12-01"); },
        [](Servidor_Slim& s) { s.StartObtenerCotizacion(); },
        [](Servidor_Slim& s) { s.StartCambiarMoneda(100, 1); },
        [](Servidor_Slim& s) { s.StartEnvioSugerenciasErrores("tema", "descripcion"); },
        [](Servidor_Slim& s) { s.StartAutoExlusion("7"); },
        [](Servidor_Slim& s) { s.StartLoginClubVeraltoApp("club"); },
        [](Servidor_Slim& s) { s.Start_Extraer_Billetera("50000"); },
    };
    return pedidos;
}

struct Mundo {
    std::shared_ptr<engine::net::FakeHttpClient> http = std::make_shared<engine::net::FakeHttpClient>();
    engine::ManualClock* clock{nullptr};
    std::unique_ptr<engine::Runtime> runtime;

    Mundo() {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        std::string carpeta = (std::filesystem::temp_directory_path() / "karuvel-fuzz-XXXXXX").string();
        if (!mkdtemp(carpeta.data())) std::abort();
        auto& settings = engine::Settings::Get();
        settings.Set("data-dir", carpeta);
        settings.Set("device-code", "a1b2c3d4e5f60718");
        settings.Set("server-url", "http://127.0.0.1:9");
        settings.Set("location", "disabled");
        engine::net::SetHttp(http);
        auto reloj = std::make_unique<engine::ManualClock>();
        clock = reloj.get();
        runtime = std::make_unique<engine::Runtime>(std::move(reloj));
        engine::SceneManager::Register(2, "machine", ComposeMachineScene);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->AdvanceSeconds(1.0 / 60.0);
            runtime->RunFrame();
        }
    }

    // A freshly loaded machine scene with a signed-in session.
    Servidor_Slim* Escena() {
        Dont_Destroy_datos::instance = nullptr;
        runtime->LoadSceneNow(2);
        Dont_Destroy_datos* datos = Dont_Destroy_datos::instance.Get();
        engine::GameObject* scripts = engine::Find("scripts_y_otros");
        Servidor_Slim* servidor = scripts ? scripts->GetComponent<Servidor_Slim>() : nullptr;
        if (!datos || !servidor) std::abort();
        datos->User.ciUsu = "4455667";
        datos->idCliente = 31;
        datos->idMaquina = 7;
        datos->idMFisica = 5;
        datos->idJuego = 1;
        datos->monedaMaquina = 1000;
        datos->Key = "k";
        Frames(1);
        return servidor;
    }
};

// Never destroyed: the runtime outlives every input, and tearing it down among the other statics at
// exit would only test the order of static destruction.
Mundo& TheWorld() {
    static Mundo* mundo = new Mundo;
    return *mundo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Mundo& mundo = TheWorld();
    Servidor_Slim* servidor = mundo.Escena();
    const std::string cuerpo(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto& pedidos = Pedidos();
    const std::size_t cual = data[0] % (pedidos.size() + 1);
    if (cual == pedidos.size()) {
        // The wheel's realtime command, as the channel hands it over.
        engine::GameObject* scripts = engine::Find("scripts_y_otros");
        ManageLuckyWheel* ruleta = scripts ? scripts->GetComponent<ManageLuckyWheel>() : nullptr;
        if (!WebsocketSharp::instanceWebSocket) engine::GameObject::Create("ws_fuzz")->AddComponent<WebsocketSharp>();
        if (ruleta) ruleta->EventosWebSocket();
        if (WebsocketSharp* canal = WebsocketSharp::instanceWebSocket.Get(); canal && canal->captureCommand)
            canal->captureCommand(cuerpo);
    } else {
        // Every request the handler sends gets the body (the first, and any follow-up).
        for (int i = 0; i < 4; ++i) mundo.http->Reply("", engine::net::HttpResponse::Body(cuerpo));
        pedidos[cual](*servidor);
    }
    mundo.Frames(120);
    // Replies nobody asked for are dropped before the next input.
    while (mundo.http->UnusedReplies() > 0 && !mundo.http->Pending().empty()) mundo.Frames(1);
    engine::MainThreadDispatcher::Instance().Clear();
    return 0;
}
