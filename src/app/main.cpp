// The app's entry point: settings, then the runtime with the presenter or the headless loop.
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/device/Browser.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/present/Presenter.h"
#include "platform/threads/Workers.h"
#include "scenes/BootScene.h"
#include "scenes/MachineScene.h"
#include "scenes/OnboardingScene.h"
#include "scenes/SceneIndex.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <memory>
#include <thread>

extern char** environ;

namespace {

constexpr int kDefaultFrameRate = 60;

void RegisterScenes() {
    engine::SceneManager::Register(karuvel::kBootSceneIndex, "boot", karuvel::ComposeBootScene);
    engine::SceneManager::Register(karuvel::kOnboardingSceneIndex, "onboarding", karuvel::ComposeOnboardingScene);
    engine::SceneManager::Register(karuvel::kMachineSceneIndex, "machine", karuvel::ComposeMachineScene);
}

// The window unless --headless; offscreen when there is no display, or headless with --screenshot
// (the picture still needs drawing). Null: the plain headless loop.
std::unique_ptr<engine::present::Presenter> StartPresenter(const engine::Settings& settings) {
    const bool headless = settings.GetBool("headless");
    const std::string shot = settings.GetString("screenshot");
    if (headless && shot.empty()) return nullptr;
    auto presenter = std::make_unique<engine::present::Presenter>();
    engine::present::Presenter::Options options;
    options.window = !headless;
    bool started = presenter->Start(options);
    if (!started && options.window) {
        engine::LogWarning("no display: drawing offscreen");
        options.window = false;
        options.width = 1080;
        options.height = 1920;
        started = presenter->Start(options);
    }
    if (!started) {
        engine::LogError("the presenter did not start: running headless");
        return nullptr;
    }
    if (!shot.empty()) presenter->ScreenshotAfter(shot, settings.GetDouble("after"));
    return presenter;
}

engine::LogLevel ParseLevel(const std::string& text) {
    if (text == "debug") return engine::LogLevel::Debug;
    if (text == "warning") return engine::LogLevel::Warning;
    if (text == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

// Frames at the target rate on the real clock until the app quits, or until --run-seconds (when
// above 0) have passed: then it quits, and the last frame delivers OnApplicationQuit.
void RunLoop(engine::Runtime& runtime, double runSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto next = start;
    while (!engine::Application::quitRequested()) {
        if (runSeconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= runSeconds)
            engine::Application::Quit();
        runtime.RunFrame();
        const int fps =
            engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : kDefaultFrameRate;
        next += std::chrono::microseconds(1'000'000 / fps);
        const auto now = Clock::now();
        if (next < now) next = now;  // a slow frame is not caught up with a burst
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

    engine::Runtime runtime(std::make_unique<engine::RealClock>());
    RegisterScenes();
    // Addresses the app opens go to the system browser stand-in, which takes http and https only.
    engine::device::Browser::InstallApplicationHook();
    auto presenter = StartPresenter(settings);
    runtime.LoadSceneNow(karuvel::kBootSceneIndex);
    RunLoop(runtime, settings.GetDouble("run-seconds"));
    if (presenter) presenter->Stop();
    // A clean end loses nothing: the files the workers still write and the queued preferences.
    engine::WaitForWorkers();
    engine::PlayerPrefs::Flush();
    return 0;
}
