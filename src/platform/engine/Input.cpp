/*
 * Turns fed key presses and releases into per-frame answers. PressKey and ReleaseKey stamp the
 * current frame number into a shared map, and the Down and Up queries compare that stamp with the
 * frame being polled, so nothing has to be cleared between frames.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Time.h"

#include <cstdint>
#include <unordered_map>

namespace engine {
namespace {

struct KeyState {
    bool held{false};
    std::int64_t downFrame{-1};
    std::int64_t upFrame{-1};
};

std::unordered_map<int, KeyState>& Keys() {
    static std::unordered_map<int, KeyState> keys;
    return keys;
}

}  // namespace

bool Input::GetKey(int keyCode) {
    auto it = Keys().find(keyCode);
    return it != Keys().end() && it->second.held;
}

bool Input::GetKeyDown(int keyCode) {
    auto it = Keys().find(keyCode);
    return it != Keys().end() && it->second.downFrame == Time::frameCount();
}

// A key pressed and released within one frame answers true here and to GetKeyDown, while GetKey is
// already false.
bool Input::GetKeyUp(int keyCode) {
    auto it = Keys().find(keyCode);
    return it != Keys().end() && it->second.upFrame == Time::frameCount();
}

bool Input::anyKey() {
    for (const auto& [code, state] : Keys())
        if (state.held) return true;
    return false;
}

void Input::PressKey(int keyCode) {
    KeyState& k = Keys()[keyCode];
    if (k.held) return;  // auto-repeat of a held key is not a new press
    k.held = true;
    k.downFrame = Time::frameCount();
}

void Input::ReleaseKey(int keyCode) {
    auto it = Keys().find(keyCode);
    if (it == Keys().end() || !it->second.held) return;
    it->second.held = false;
    it->second.upFrame = Time::frameCount();
}

// Forgets the stamps too, so held keys vanish without GetKeyUp turning true.
void Input::Reset() { Keys().clear(); }

}  // namespace engine
