/*
 * Drains the SDL event queue and turns it into UI actions, key state and application calls. A left
 * press is offered in turn to the advert overlay, an open dropdown list and ui::Pointer, and the
 * first to take it ends the search. The held, dragging and taken-by-list flags set by MouseDown
 * carry that outcome to MouseMove and MouseUp, so a release matches its press. Positions arrive in
 * window pixels and pass through ToCanvas before they are compared with anything in the UI. Keys
 * serve the focused input field first and then go to Input as well.
 */
#include "platform/present/InputRouter.h"
#include "platform/device/Adverts.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/present/KeyMap.h"
#include "platform/present/Presenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/ScrollRect.h"

#include <cmath>

namespace engine::present {
namespace {

// The search starts at the object itself and passes over disabled scroll rects, so an enabled
// outer one can still answer. A null object gives null.
ui::ScrollRect* ScrollRectAbove(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        if (auto* s = o->GetComponent<ui::ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Looked up afresh at each use rather than stored, since a key may take the focus away between two
// events. Being selected is not enough; the field must also be focused.
ui::InputField* FocusedField() {
    ui::EventSystem* es = ui::EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<ui::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

// Takes the scale of the first root canvas for all input. The result is always above zero because
// ToCanvas divides by it.
float CanvasScale() {
    const auto canvases = ui::Canvas::RootCanvases();
    const float s = canvases.empty() ? 1.0f : canvases.front()->scaleFactor();
    return s > 0 ? s : 1.0f;
}

// Off every control: a release here ends a press without a click.
constexpr Vector2 kNowhere{-1e7f, -1e7f};

}  // namespace

void InputRouter::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

// The vertical axis is flipped, as SDL counts down from the top and the canvas up from the bottom.
// With a frame height of 720 and a scale of 2, the frame point (300, 120) becomes (150, 300).
Vector2 InputRouter::ToCanvas(int x, int y) const {
    const float s = CanvasScale();
    const Vector2 f = m_presenter.WindowToFrame(x, y);
    return {f.x / s, (static_cast<float>(m_presenter.height()) - f.y) / s};
}

void InputRouter::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) MouseDown(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) MouseUp(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            MouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            Wheel(e.wheel.preciseY);
            break;
        case SDL_KEYDOWN:
            Key(e.key, true);
            break;
        case SDL_KEYUP:
            Key(e.key, false);
            break;
        case SDL_TEXTINPUT:
            TextTyped(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    m_presenter.Resize(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Application::SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Input::Reset();
                    break;  // keys released elsewhere stay up
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// Returns true when the press is used up here. The rows of all open lists are tried before any
// list is closed, so a press on a second list's row is not mistaken for one outside the first. A
// row's index is passed on as the option's index.
bool InputRouter::TakenByOpenList(Vector2 p) {
    const auto& lists = m_presenter.openLists();
    if (lists.empty()) return false;
    for (const auto& list : lists) {
        ui::Dropdown* dd = list.dropdown.Get();
        if (!dd || !dd->isExpanded()) continue;
        for (size_t i = 0; i < list.rows.size(); ++i) {
            if (list.rows[i].Contains(p)) {
                dd->Choose(static_cast<int>(i));
                return true;
            }
        }
    }
    // A press off the list closes it and goes nowhere else, as the list's blocker does.
    bool closed = false;
    for (const auto& list : lists) {
        if (ui::Dropdown* dd = list.dropdown.Get(); dd && dd->isExpanded()) {
            dd->Hide();
            closed = true;
        }
    }
    // False when each listed dropdown is gone or already collapsed; the press then goes on to the
    // controls.
    return closed;
}

void InputRouter::MouseDown(int x, int y) {
    m_buttonHeld = true;
    m_dragging = false;
    m_pressX = m_lastX = x;
    m_pressY = m_lastY = y;
    // An advert on screen takes every press until it closes.
    if (device::Adverts::Get().IsOverlayShown()) {
        // Clearing the flag makes the matching move and release do nothing, so Pointer never gets
        // an Up for a press it was not given.
        m_buttonHeld = false;
        return;
    }
    const Vector2 p = ToCanvas(x, y);
    m_pressTakenByList = TakenByOpenList(p);
    if (m_pressTakenByList) return;
    ui::Pointer::Down(p);
}

void InputRouter::MouseUp(int x, int y) {
    if (!m_buttonHeld) return;
    m_buttonHeld = false;
    // The list used the press, so its release is swallowed too and Pointer sees neither half.
    if (m_pressTakenByList) {
        m_pressTakenByList = false;
        return;
    }
    // Without the switch to kNowhere, a drag that began and ended on the same button could also
    // click it.
    ui::Pointer::Up(m_dragging ? kNowhere : ToCanvas(x, y));
    m_dragging = false;
}

void InputRouter::MouseMove(int x, int y) {
    // Stored even with no button held, because Wheel aims at this position.
    m_mouseX = x;
    m_mouseY = y;
    if (!m_buttonHeld || m_pressTakenByList) return;
    // The threshold, in window pixels, applies only until the drag starts; later moves count
    // however small. The last position still holds the press point then, so the first scroll step
    // covers the whole distance and the content catches up with the pointer.
    if (!m_dragging &&
        std::hypot(static_cast<float>(x - m_pressX), static_cast<float>(y - m_pressY)) < kDragStartPixels)
        return;
    ui::ScrollRect* scroll = ScrollRectAbove(ui::Pointer::pressed());
    // With no scroll rect above the pressed object this never becomes a drag, so the release is
    // delivered where it happens.
    if (!scroll) return;
    m_dragging = true;
    const Vector2 from = ToCanvas(m_lastX, m_lastY), to = ToCanvas(x, y);
    scroll->ScrollBy({to.x - from.x, to.y - from.y});
    m_lastX = x;
    m_lastY = y;
}

void InputRouter::Wheel(float dy) {
    GameObject* hit = ui::Pointer::Raycast(ToCanvas(m_mouseX, m_mouseY));
    // The sign is reversed: a wheel value of 1 scrolls by -kWheelStep vertically.
    if (ui::ScrollRect* scroll = ScrollRectAbove(hit)) scroll->ScrollBy({0, -dy * kWheelStep});
}

// Auto-repeat matters only to Backspace. Leaving a field and changing Input's state happen on the
// first press alone, so a held key is pressed once there. Enter and Escape leave the field and are
// still passed to Input.
void InputRouter::Key(const SDL_KeyboardEvent& key, bool down) {
    if (down && !key.repeat) {
        if (ui::InputField* field = FocusedField()) {
            switch (key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_ESCAPE:
                    field->DeactivateInputField();
                    break;
                default:
                    break;
            }
        }
    }
    if (down && key.keysym.sym == SDLK_BACKSPACE) {
        if (ui::InputField* field = FocusedField()) field->Backspace();  // repeats while held
    }
    if (key.repeat) return;
    // One key may stand for several codes; press and release go through the same lookup, so each
    // code pressed is also let go.
    for (int code : KeyMap::CodesFor(key.keysym.sym)) {
        if (down) Input::PressKey(code);
        else Input::ReleaseKey(code);
    }
}

// Text typed with no focused field is dropped. Backspace does not arrive as text, which is why Key
// deals with it.
void InputRouter::TextTyped(const char* text) {
    if (ui::InputField* field = FocusedField()) field->TypeText(text);
}

}  // namespace engine::present
