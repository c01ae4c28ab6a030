/*
 * Translates one SDL key into zero, one or two engine key codes, with no state kept, so a caller
 * must handle the whole returned list.
 */
#include "platform/present/KeyMap.h"

#include "platform/engine/Input.h"

namespace engine::present {
namespace {

constexpr int kUpArrow = 273, kDownArrow = 274, kRightArrow = 275, kLeftArrow = 276;
constexpr int kF1 = 282;
constexpr int kKeypad0 = 256, kKeypadEnter = 271;

}  // namespace

std::vector<int> KeyMap::CodesFor(SDL_Keycode key) {
    // SDL's codes for these keys are their ASCII values, so 'a' passes through as 97.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return {static_cast<int>(key)};
    switch (key) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_TAB:
            return {static_cast<int>(key)};
        case SDLK_UP:
            return {kUpArrow};
        case SDLK_DOWN:
            return {kDownArrow};
        case SDLK_RIGHT:
            return {kRightArrow};
        case SDLK_LEFT:
            return {kLeftArrow};
        case SDLK_INSERT:
            return {Input::kJoystickButton0 + 12};
        case SDLK_DELETE:
            return {Input::kJoystickButton0 + 13};
        case SDLK_KP_ENTER:
            return {kKeypadEnter};
        default:
            break;
    }
    // F keys run consecutively in both numberings, so one offset serves both codes: F3 gives i =
    // 2, hence 284 and joystick button 2.
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        const int i = static_cast<int>(key - SDLK_F1);
        return {kF1 + i, Input::kJoystickButton0 + i};
    }
    // SDL orders the keypad 1 to 9 and then 0, so zero can't share this offset and is tested
    // separately.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return {kKeypad0 + 1 + static_cast<int>(key - SDLK_KP_1)};
    if (key == SDLK_KP_0) return {kKeypad0};
    return {};
}

}  // namespace engine::present
