#pragma once
// The application as the game sees it: frame rate, quit, identity, data folder, opening addresses,
// pause. Identity values come from Settings ("app-version", "platform", "data-dir").

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    static int targetFrameRate();  // -1: the platform default
    static void SetTargetFrameRate(int fps);

    // Asks the app to end: OnApplicationQuit reaches every component at the end of this frame and the
    // loop stops after it.
    static void Quit();
    static bool quitRequested();

    static std::string version();
    static std::string platform();
    static std::string persistentDataPath();

    // Opens an address in the browser. Every address is recorded (tests read openedUrls()); the
    // device stand-ins install the hook that really opens it.
    static void OpenURL(const std::string& url);
    static void SetOpenUrlHook(std::function<void(const std::string&)> hook);
    static const std::vector<std::string>& openedUrls();

    // The presenter (focus lost) or a test: OnApplicationPause(paused) reaches every component.
    static void SetPaused(bool paused);
    static bool isPaused();

    // Back to the start state (a new runtime does this).
    static void Reset();
};

}  // namespace engine
