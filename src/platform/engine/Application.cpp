/*
 * Keeps the application's changeable state in one State object behind static functions, while the
 * identity values are read from Settings at each call. Pausing and opening addresses also reach
 * outward, to the current runtime and to the installed hook.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Log.h"
#include "platform/engine/RuntimeImpl.h"
#include "platform/engine/Settings.h"

namespace engine {
namespace {

struct State {
    int targetFrameRate{-1};
    bool quitRequested{false};
    bool paused{false};
    std::function<void(const std::string&)> openUrlHook;
    std::vector<std::string> openedUrls;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

void Application::Quit() {
    if (!S().quitRequested) LogInfo("application: quit requested");
    S().quitRequested = true;
}
bool Application::quitRequested() { return S().quitRequested; }

std::string Application::version() { return Settings::Get().GetString("app-version"); }
std::string Application::platform() { return Settings::Get().GetString("platform"); }
std::string Application::persistentDataPath() { return Settings::Get().GetString("data-dir"); }

void Application::OpenURL(const std::string& url) {
    // Recorded before the hook runs, so the list also holds addresses that the hook refuses or
    // throws on.
    S().openedUrls.push_back(url);
    if (!S().openUrlHook) {
        LogInfo("application: open address {}", AddressForLog(url));
        return;
    }
    try {
        S().openUrlHook(url);
    } catch (...) {
        ReportException("the open-address hook", nullptr);
    }
}

void Application::SetOpenUrlHook(std::function<void(const std::string&)> hook) { S().openUrlHook = std::move(hook); }
const std::vector<std::string>& Application::openedUrls() { return S().openedUrls; }

void Application::SetPaused(bool paused) {
    if (S().paused == paused) return;
    // Set before delivery, so a handler that reads isPaused() sees the new value, and one that
    // sets the same value again returns at once.
    S().paused = paused;
    if (Runtime::Impl* m = CurrentImpl()) m->DeliverPause(paused);
}
bool Application::isPaused() { return S().paused; }

// The hook goes too and must be installed again afterwards. No pause change is delivered.
void Application::Reset() { S() = State{}; }

}  // namespace engine
