#pragma once
// The composed machine scene with the session state a login leaves behind, for the machine's tests:
// the session store's identifiers and coin value, the venue settings and a fixed device code. The
// counters, the bet panel, the play controller and the game-server client are at hand, and frames can
// be run with short real sleeps so that a real server has time to answer.

#include "core/Config.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/MachineScene.h"
#include "scenes/SceneIndex.h"
#include "server/Servidor_Slim.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "support/UiDriver.h"
#include "wallet/Monedero_class.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace karuvel::test {

inline constexpr const char* kCodigoDispositivo = "a1b2c3d4e5f60718";
inline constexpr const char* kCiUsuario = "4455667";

struct MaquinaDePrueba {
    engine::test::UiDriver ui;
    Dont_Destroy_datos* datos{nullptr};
    Config* config{nullptr};
    Servidor_Slim* servidor{nullptr};
    creditoPremio* credito{nullptr};
    multiplicador* panel{nullptr};
    Management_game* juego{nullptr};
    bool persistente{false};

    // `serverUrl` empty: no server is asked anything that matters. Unless `primerSaldo`, the scene
    // starts as if its first balance had arrived (the request is dropped unanswered); with it, the
    // first balance goes to the server and the test sees it through. `carpetaDatos`: a data folder
    // that outlives this machine, with the preferences an earlier one left there (an app started again).
    // `pantalla`: the phone's screen the scene is laid out for (the runtime's own when 0 x 0).
    explicit MaquinaDePrueba(const std::string& serverUrl = "", bool primerSaldo = false,
                             const std::string& carpetaDatos = "", std::pair<int, int> pantalla = {0, 0})
        : persistente(!carpetaDatos.empty()) {
        engine::Settings::Get().Set("device-code", kCodigoDispositivo);
        if (!serverUrl.empty()) engine::Settings::Get().Set("server-url", serverUrl);
        if (persistente) {
            engine::PlayerPrefs::Store().Close();
            engine::Settings::Get().Set("data-dir", carpetaDatos);
        } else {
            engine::PlayerPrefs::DeleteAll();
        }
        if (pantalla.first > 0 && pantalla.second > 0)
            engine::Screen::SetResolution(pantalla.first, pantalla.second, false);
        ui.RegisterScene(kMachineSceneIndex, "machine", ComposeMachineScene);
        ui.LoadScene(kMachineSceneIndex);
        datos = Dont_Destroy_datos::instance.Get();
        config = ui.GetComponent<Config>("dontDestroy");
        servidor = ui.GetComponent<Servidor_Slim>("scripts_y_otros");
        credito = ui.GetComponent<creditoPremio>("scripts_y_otros");
        panel = ui.GetComponent<multiplicador>("scripts_y_otros");
        juego = ui.GetComponent<Management_game>("scripts_y_otros");
        if (!datos || !config || !servidor || !credito || !panel || !juego) {
            ADD_FAILURE() << "the machine scene lacks a controller";
            return;
        }
        // What the user login and the game data leave in the session.
        datos->User.ciUsu = kCiUsuario;
        datos->idCliente = 31;
        datos->idMaquina = 7;
        datos->idMFisica = 5;
        datos->idJuego = 1;
        datos->monedaMaquina = 1000;
        config->idLocal = 12;
        config->idSucursal = 3;
        config->limite_pago = 10000000;
        // The player has accepted the terms in force, so the wallet does not open on them.
        engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionTerCond + kCiUsuario,
                                       config->versionTerminosCondiciones);
        engine::PlayerPrefs::SetString(Config::keyPlayerPrefsVersionPolPri + kCiUsuario,
                                       config->versionPoliticaPrivacidad);
        ui.Step();
        if (primerSaldo) return;
        servidor->StopAllRoutines();
        if (auto* monedero = ui.GetComponent<Monedero_class>("scripts_y_otros"))
            monedero->PanelMsjMonedero(false, "", {}, {}, {}, false);
        Servidor_Slim::isFullInitiate = true;
    }

    ~MaquinaDePrueba() {
        Servidor_Slim::isFullInitiate = false;
        Servidor_Slim::stateConnection = false;
        Management_game::isFinished = true;
        if (persistente) engine::PlayerPrefs::Store().Close();
        else engine::PlayerPrefs::DeleteAll();
        Dont_Destroy_datos::instance = nullptr;
        engine::Settings::Get().Reset();
    }

    // Frames with short real sleeps until `pred` holds; a test failure after `seconds` of real time.
    bool Esperar(const std::function<bool()>& pred, const char* que, double seconds = 20.0) {
        return ui.RunUntilRealTime(pred, seconds, que, std::chrono::microseconds(300));
    }

    // One tap on a bet button: press and release in the same frame.
    void Apostar(const char* boton, int veces = 1) {
        const std::string ruta = std::string("Canvas/apuestas/") + boton;
        for (int i = 0; i < veces; ++i) {
            ui.Press(ruta);
            ui.Release(ruta);
        }
    }

    std::string Texto(const char* ruta) const { return ui.TextOf(ruta); }
};

}  // namespace karuvel::test
