#pragma once
// The tester's automatic play of the machine scene against the demo stand-in server, drawn offscreen at
// 1080 x 1920 as the app draws it: two on the pear every play, as many plays as the run lasts. The
// scene's clock runs faster than the wall clock: each frame moves it 1/20 s and is followed by a short
// real pause, and every play and top-up is a real request to the server, so ten game minutes take a
// couple of minutes of real time. The preference store's writer runs free, as in the app.
// KARUVEL_BENCH_MINUTES=N plays N game minutes instead of ten; KARUVEL_BENCH_VERBOSE=1 echoes the
// scene's log.

#include "machine/MaquinaDePrueba.h"
#include "platform/engine/Log.h"
#include "platform/present/Presenter.h"
#include "platform/ui/InputField.h"
#include "BenchServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace bench {

// Frames of 1/20 s of game time: each one is drawn at 1080 x 1920, and drawing 60 a second would
// take the run past ten minutes of real time on a loaded machine.
constexpr double kPlayFrameSeconds = 1.0 / 20;
constexpr int kPlayFramesPerMinute = 20 * 60;

inline int PlayMinutes() {
    const char* n = std::getenv("KARUVEL_BENCH_MINUTES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 10;
}

inline bool Verbose() { return std::getenv("KARUVEL_BENCH_VERBOSE") != nullptr; }

class AutomaticPlay {
public:
    // False, with the benchmark skipped and the reason, when the scene or the presenter do not start.
    bool Start(engine::test::StandInServer& server, benchmark::State& state) {
        engine::Settings::Get().Set("debug", "true");
        m = std::make_unique<karuvel::test::MaquinaDePrueba>(server.BaseUrl());
        m->ui.SetFrameStep(kPlayFrameSeconds);
        m->ui.SetStoreKeepsUp(false);
        if (!m->juego) {
            state.SkipWithError("the machine scene did not compose");
            return false;
        }
        // The machine starts without credit: the loop tops it up by 2,000,000 at a time from the
        // session client's wallet (the demo keeps a client it has not seen sign in as player
        // "cliente<id>"), one top-up for ten minutes.
        server.Control("demo/player", {{"ci", "cliente" + std::to_string(m->datos->idCliente)}, {"saldo", 1e12}});
        // The harness keeps every log line for a test; here the lines would only pile up.
        engine::SetMinLogLevel(Verbose() ? engine::LogLevel::Info : engine::LogLevel::Warning);
        m->ui.SetEchoLog(Verbose());
        if (!presenter.Start({.window = false, .width = 1080, .height = 1920})) {
            state.SkipWithError("the presenter did not start");
            return false;
        }
        auto* juego = m->juego;
        juego->inp_cant_jugadas->SetText("1000000");
        juego->inp_rang_jugadas->SetText("1");
        juego->ap_fig_dg_desde[4]->SetText("2");
        juego->Eventos_Debug("aplicar");
        juego->Eventos_Debug("bucle");
        juego->Juego_Bucleado();
        return true;
    }

    // One frame of the scene, drawn.
    void Step() { m->ui.Step(); }
    // The real pause after a frame, and now and then the harness's log let go.
    void Pause(int frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (frame % 20 == 0) m->ui.ClearLogs();
    }

    void Stop() { presenter.Stop(); }

    std::unique_ptr<karuvel::test::MaquinaDePrueba> m;
    engine::present::Presenter presenter;
};

}  // namespace bench
