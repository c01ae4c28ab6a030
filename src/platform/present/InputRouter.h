#pragma once
// SDL events to the game: the mouse (touch arrives as mouse events, SDL's default) becomes
// press/release/click through ui::Pointer in canvas units; dragging with the button held, or the
// wheel, scrolls the ScrollRect under it (a drag does not click); keys become engine key codes
// (KeyMap) and edit the focused input field; an open dropdown list takes the next press (a row
// chooses, elsewhere closes it); the window's close quits the app; minimising pauses it.

#include "platform/engine/Vector3.h"

#include <SDL.h>

namespace engine::present {

class Presenter;

class InputRouter {
public:
    explicit InputRouter(Presenter& presenter) : m_presenter(presenter) {}

    // Reads every pending SDL event (the Input stage of the frame).
    void Poll();
    void Handle(const SDL_Event& event);

    // Window pixels to canvas units of the bottom root canvas (through the frame's own resolution).
    Vector2 ToCanvas(int x, int y) const;

private:
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    void Wheel(float dy);
    void Key(const SDL_KeyboardEvent& key, bool down);
    void TextTyped(const char* text);
    bool TakenByOpenList(Vector2 point);

    static constexpr float kDragStartPixels = 12;
    static constexpr float kWheelStep = 80;  // canvas units per wheel notch

    Presenter& m_presenter;
    bool m_buttonHeld{false};
    bool m_dragging{false};
    bool m_pressTakenByList{false};
    int m_pressX{0};
    int m_pressY{0};
    int m_lastX{0};
    int m_lastY{0};
    int m_mouseX{0};
    int m_mouseY{0};
};

}  // namespace engine::present
