/*
 * One process-wide record holds the display values that the static accessors read and write;
 * nothing here touches a real display.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Log.h"

namespace engine {
namespace {

struct State {
    int width{1080};
    int height{2340};
    bool fullScreen{true};
    int sleepTimeout{Screen::kSystemSetting};
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // A bad size rejects the whole call, so fullScreen keeps its old value too.
    if (width <= 0 || height <= 0) {
        LogWarning("screen: resolution {} x {} ignored", width, height);
        return;
    }
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
}

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }

// The member initialisers of State are the defaults restored here.
void Screen::Reset() { S() = State{}; }

}  // namespace engine
