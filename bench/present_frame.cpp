// The presenter's costs: one frame of a machine-like screen drawn offscreen at 1080 x 1920 (goal:
// median at most 4 ms, a quarter of a 60 fps frame), the game's machine scene against a frame of one
// plain fill drawn the same way (goal: at most twice that fill), and the memory of the running app
// (goal: at most 60 MB resident), measured on the app binary itself running offscreen against the
// demo stand-in server for a few seconds.
#include "platform/present/DemoScene.h"

#include "platform/present/Presenter.h"
#include "platform/ui/Text.h"
#include "scenes/MachineScene.h"
#include "support/Harness.h"
#include "support/StandInServer.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The per-frame times of a run, as counters: median and 95th percentile in milliseconds.
void ReportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// The frames of a composed scene. changeText: a counter's text changes every frame (a running play),
// so its run is drawn anew.
void RenderFrames(benchmark::State& state, engine::SceneComposer compose, const char* counterPath) {
    engine::test::Harness h;
    engine::present::Presenter presenter;
    if (!presenter.Start({.window = false, .width = 1080, .height = 1920})) {
        state.SkipWithError("the presenter did not start");
        return;
    }
    h.RegisterScene(0, "machine", std::move(compose));
    h.LoadScene(0);
    h.Step(10);
    auto* counter = counterPath ? h.GetComponent<engine::ui::Text>(counterPath) : nullptr;
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        if (counter) counter->text = "CRÉDITO " + std::to_string(10000 + n++);
        const auto start = std::chrono::steady_clock::now();
        presenter.RenderNow();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        state.SetIterationTime(took.count() / 1000);
    }
    ReportFrameTimes(state, ms);
    presenter.Stop();
}

// The benchmark's own machine-like screen: cabinet, 24 panels, counters, 8 bet buttons, play.
void BM_RenderMachineFrame(benchmark::State& state) { RenderFrames(state, demo::ComposeMachineLike, nullptr); }
void BM_RenderMachineFrameChangingCounter(benchmark::State& state) {
    RenderFrames(state, demo::ComposeMachineLike, "Canvas/Cabinet/Credito/Valor");
}
// The game's own machine scene as composed today (its controllers idle, no server).
void BM_RenderGameMachineScene(benchmark::State& state) { RenderFrames(state, karuvel::ComposeMachineScene, nullptr); }

// The peer of the machine scene: the same frame drawn and presented with nothing in it but one plain
// opaque fill of the whole screen, the least a frame can cost.
void ComposePlainFill(engine::Scene&) {
    auto* fondo = engine::GameObject::Create("Fondo", demo::MakeCanvas());
    karuvel::Layout::Stretch(fondo);
    demo::AddImage(fondo, engine::ui::Color::FromBytes(20, 24, 40));
}
void BM_PlainFillFrame(benchmark::State& state) { RenderFrames(state, ComposePlainFill, nullptr); }

long KilobytesOf(const std::string& status, const char* field) {
    auto at = status.find(field);
    return at == std::string::npos ? -1 : std::stol(status.substr(at + std::string(field).size()));
}

// The app binary beside this one in the build tree: <build>/bench/.. -> <build>/src/karuvel.
std::filesystem::path AppBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" / "karuvel";
}

void BM_AppResidentMemory(benchmark::State& state) {
    const auto app = AppBinary();
    if (!std::filesystem::exists(app)) {
        state.SkipWithError("build the karuvel target first");
        return;
    }
    engine::test::StandInServer server;
    engine::test::StandInServer::Options options;
    options.demo = true;
    if (!server.Start(options)) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("karuvel-rss-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    long peakKb = 0, lastKb = 0;
    for (auto _ : state) {
        const std::string url = server.BaseUrl(), data = dir.string(), shot = (dir / "shot.png").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Offscreen (--headless with a screenshot draws every frame) for four seconds, then exit.
            ::execl(app.c_str(), "karuvel", "--headless", "--screenshot", shot.c_str(), "--after", "4", "--server-url",
                    url.c_str(), "--data-dir", data.c_str(), "--log-level", "error", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/status");
            std::string text((std::istreambuf_iterator<char>(in)), {});
            // VmHWM is the peak resident size so far; read it while the process still exists.
            if (long hwm = KilobytesOf(text, "VmHWM:"); hwm > 0) peakKb = std::max(peakKb, hwm);
            if (long rss = KilobytesOf(text, "VmRSS:"); rss > 0) lastKb = rss;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the app did not exit cleanly");
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["last_rss_MB"] = static_cast<double>(lastKb) / 1024.0;
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_RenderMachineFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMachineFrameChangingCounter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGameMachineScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFillFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
