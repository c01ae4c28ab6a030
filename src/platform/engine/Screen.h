#pragma once
// The display as the game sees it. Headless, it is a plain record; the presenter reads it.

namespace engine {

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);

    static int sleepTimeout();  // kNeverSleep keeps the screen awake
    static void SetSleepTimeout(int timeout);

    static void Reset();  // 1080 x 2340, full screen, system sleep setting
};

}  // namespace engine
