// The app's entry point: settings, then the runtime with the presenter or the headless loop.
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

#include <cstdio>

extern char** environ;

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
    engine::LogInfo("karuvel {} starting", settings.GetString("app-version"));
    return 0;
}
