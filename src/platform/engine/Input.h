#pragma once
// The keyboard (and joystick buttons) as the game polls it, by engine key code: the codes the scenes
// use (printable keys are their lower-case ASCII code, Return 13, Escape 27, arrows 273-276, joystick
// buttons 0-19 are 330-349). The presenter feeds it from its Input-stage frame hook; a test feeds it
// from a hook of its own. "Down" and "Up" are true during the frame in which the change was fed.

namespace engine {

class Input {
public:
    static constexpr int kJoystickButton0 = 330;

    static bool GetKey(int keyCode);      // held now
    static bool GetKeyDown(int keyCode);  // pressed this frame
    static bool GetKeyUp(int keyCode);    // released this frame
    static bool anyKey();

    static void PressKey(int keyCode);
    static void ReleaseKey(int keyCode);
    static void Reset();  // nothing held (a new runtime, a lost window focus)
};

}  // namespace engine
