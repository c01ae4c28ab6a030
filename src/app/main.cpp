// The app's entry point: settings, then the runtime with the real clock, then the presenter or the
// headless frame loop.
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Settings.h"
#include "scenes/PlaceholderScenes.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::atomic<bool> g_stopSignal{false};

void OnSignal(int) { g_stopSignal = true; }

engine::LogLevel ParseLevel(const std::string& text) {
    if (text == "debug") return engine::LogLevel::Debug;
    if (text == "warning") return engine::LogLevel::Warning;
    if (text == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

// Frames at the target rate (60 when the game sets none) until the app quits, a signal arrives, or
// --run-seconds have passed.
void RunHeadless(engine::Runtime& runtime, double runSeconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto next = start;
    while (true) {
        runtime.RunFrame();
        if (engine::Application::quitRequested()) break;
        bool timeUp = runSeconds > 0 && std::chrono::duration<double>(clock::now() - start).count() >= runSeconds;
        if (timeUp || g_stopSignal) {
            engine::Application::Quit();
            runtime.RunFrame();  // OnApplicationQuit reaches every component at the end of this frame
            break;
        }
        int fps = engine::Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        next += std::chrono::microseconds(1000000 / fps);
        auto now = clock::now();
        if (next < now) next = now;  // a slow frame does not make the following ones rush
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto& settings = engine::Settings::Get();
    std::string error;
    if (!settings.Load(argc, argv, environ, &error)) {
        std::fprintf(stderr, "karuvel: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (settings.HelpRequested()) {
        std::fputs(settings.HelpText().c_str(), stdout);
        return 0;
    }
    engine::SetMinLogLevel(ParseLevel(settings.GetString("log-level")));
    engine::LogInfo("karuvel {} starting", settings.GetString("app-version"));
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Runtime runtime(std::make_unique<engine::RealClock>());
    karuvel::RegisterPlaceholderScenes();
    runtime.LoadSceneNow(0);

    if (!settings.GetBool("headless")) engine::LogInfo("no presenter yet: running headless");
    RunHeadless(runtime, settings.GetDouble("run-seconds"));
    engine::LogInfo("karuvel stopped after {} frames", runtime.frameCount());
    return 0;
}
