#pragma once
// The composed machine scene on a manual clock for the machine's benchmarks: no game server (the test
// hands the draws in as the reply would), the log quiet, and credits enough for any number of plays.

#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/json/JsonText.h"
#include "platform/threads/Workers.h"
#include "scenes/MachineScene.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

constexpr std::int64_t kFrameUs = 16667;

// A main play's draws as the server's reply hands them in: the stop panel, the bounce kind and the
// coconut draws.
inline engine::json::Json Draws(int stop, int tipo = 0, const std::string& cocos = R"(["0","9","22"])") {
    return engine::json::Json::parse(R"({"sorteos":{"valores_multiplicadores":["1","2"],"duplicado_karuvel":"0",
        "rebote_misterioso":"0","ayuda_doblar":"2","sorteo_final_sr":")" +
                                     std::to_string(stop) + R"(","sorteo_final_cr":)" + cocos +
                                     R"(,"random_tipo_rebote":")" + std::to_string(tipo) + R"("}})");
}

struct Machine {
    Machine() {
        engine::SetMinLogLevel(engine::LogLevel::Error);
        carpeta = std::filesystem::temp_directory_path() / ("karuvel_bench_machine_" + std::to_string(::getpid()));
        std::filesystem::create_directories(carpeta);
        engine::Settings::Get().Set("data-dir", carpeta.string());
        engine::Settings::Get().Set("device-code", "0123456789abcdef");
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        runtime = std::make_unique<engine::Runtime>(std::move(owned));
        engine::SceneManager::Register(2, "machine", karuvel::ComposeMachineScene);
        runtime->LoadSceneNow(2);
        Frame();
        scripts = engine::Find("scripts_y_otros");
        juego = scripts->GetComponent<karuvel::Management_game>();
        mult = scripts->GetComponent<karuvel::multiplicador>();
        cp = scripts->GetComponent<karuvel::creditoPremio>();
        juego->servidorSlim = nullptr;  // the reply is handed in: no network in the measure
        cp->creditoVirtual = 1 << 30;
        Frame();
    }
    ~Machine() {
        engine::WaitForWorkers();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    }
    void Frame() {
        clock->AdvanceUs(kFrameUs);
        runtime->RunFrame();
    }
    void Press() {
        mult->Invok_Apuesta("Pera", 2);
        Frame();
        juego->ComenzarJuego();
    }

    std::filesystem::path carpeta;
    engine::ManualClock* clock{nullptr};
    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* scripts{nullptr};
    karuvel::Management_game* juego{nullptr};
    karuvel::multiplicador* mult{nullptr};
    karuvel::creditoPremio* cp{nullptr};
};

}  // namespace bench
