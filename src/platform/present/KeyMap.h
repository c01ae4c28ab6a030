#pragma once
// Keyboard keys to the engine key codes the scenes poll (platform/engine/Input.h).
//
// Keys keep their own code where the engine has one: letters and digits (lower-case ASCII), space,
// Return 13, Escape 27, Backspace 8, Tab 9, arrows Up 273 / Down 274 / Right 275 / Left 276, F1-F12
// 282-293, keypad digits 256-265 and Keypad Enter 271. The machine's cabinet buttons are joystick
// buttons 0-13 (codes 330-343); on a keyboard they are also reached as:
//   F1..F12  -> joystick buttons 0..11 (330..341)
//   Insert   -> joystick button 12 (342)
//   Delete   -> joystick button 13 (343)
// so a key may give two codes (its own and a joystick button).

#include <SDL.h>

#include <vector>

namespace engine::present {

class KeyMap {
public:
    // The engine codes of a key; empty for keys the game does not know.
    static std::vector<int> CodesFor(SDL_Keycode key);
};

}  // namespace engine::present
