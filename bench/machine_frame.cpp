// The cost of the machine scene's play: one frame while the board runs with the multiplier and help
// lamps (goal: at most 20 us of a 16,667 us frame), one whole headless play from the press on play to
// the saved play with the screenshot encoding left out (goal: at most 1 ms of CPU), and that encoding
// apart.
#include "MaquinaBench.h"
#include "core/Dont_Destroy_datos.h"
#include "machine/Management_game.h"
#include "machine/creditoPremio.h"
#include "machine/multiplicador.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/json/JsonText.h"
#include "platform/media/ImageCodec.h"
#include "platform/threads/Workers.h"
#include "scenes/MachineScene.h"
#include "server/Servidor_Slim.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using bench::Machine;

// A lost play on the cherry: it ends when the board stops.
engine::json::Json Draws() {
    return engine::json::Json::parse(R"({"sorteos":{"valores_multiplicadores":["1","2"],"duplicado_karuvel":"0",
        "rebote_misterioso":"0","ayuda_doblar":"2","sorteo_final_sr":"22","sorteo_final_cr":["0","9","22"],
        "random_tipo_rebote":"0"}})");
}

void BM_MachineFrameDuringBoardRun(benchmark::State& state) {
    Machine m;
    m.Press();  // no reply: the board laps at its steady speed with the lamps running
    for (int i = 0; i < 120; ++i) m.Frame();
    for (auto _ : state) m.Frame();
    state.counters["laps"] = m.juego->countClass;
}
BENCHMARK(BM_MachineFrameDuringBoardRun);

void BM_WholeHeadlessPlay(benchmark::State& state) {
    Machine m;
    long long frames = 0;
    for (auto _ : state) {
        const int guardadas = m.juego->cont_cap_pantall;
        m.Press();
        m.juego->EjecutarSorteos(Draws());
        while (m.juego->cont_cap_pantall == guardadas) {
            m.Frame();
            ++frames;
        }
        state.PauseTiming();
        // The screenshot (capture, encoding, write) and the control release, left out of the measure.
        for (int i = 0; i < 120; ++i) m.Frame();
        engine::WaitForWorkers();
        m.Frame();
        state.ResumeTiming();
    }
    state.counters["frames_per_play"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeHeadlessPlay)->Unit(benchmark::kMillisecond);

void BM_ScreenshotEncode(benchmark::State& state) {
    engine::media::Image frame;
    frame.width = 1080;
    frame.height = 1920;
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint8_t>((i * 7) >> 5);
    for (auto _ : state) {
        auto bytes = engine::media::EncodeJpeg(frame, 10);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ScreenshotEncode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
