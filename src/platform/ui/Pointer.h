#pragma once
// Pointer routing: where a press, a release and a click land. The presenter feeds it the player's
// pointer (in canvas units, see Canvas.h) and tests use it directly.
//
// A point hits the top-most graphic under it that is active, enabled and a raycast target, searching
// the screen's root canvases (not world-space ones) in drawing order (later canvases, later siblings
// and children are on top). The
// hit object's receiver is the nearest object, itself first, with a PointerHandler; a hit graphic
// with no receiver swallows the event (a blocker panel). A press goes to the receiver under the
// point; the release goes to the receiver that got the press, and a click follows when the release
// is over that same receiver, or over the place where the pressed graphic stood at the press when it
// has moved since (a press that ends a field's edit may slide the field's panel away under the
// pointer: the click still reaches what the player pressed). A press also updates the current
// EventSystem: the pressed object, and the selection (the receiver when it is a control, else nothing).

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"

namespace engine::ui {

class Pointer {
public:
    // The top-most hit graphic's object, or null.
    static GameObject* Raycast(Vector2 point);
    // The object that gets the events of a hit object, or null.
    static GameObject* Receiver(GameObject* hit);

    // Each returns the receiver that got the press (Down), or the click (Up, Tap); null if none.
    static GameObject* Down(Vector2 point);
    static GameObject* Up(Vector2 point);
    static GameObject* Tap(Vector2 point);

    // The same events delivered to an object's receiver directly, as if the pointer were at its
    // centre, without a hit test (tests that press by path). False, logged, when the object is
    // inactive or nothing on it or above it handles the pointer.
    static bool DownOn(GameObject* object);
    // The release goes to the receiver of `object`; a click follows when it got the last press.
    static bool UpOn(GameObject* object);
    static bool ClickOn(GameObject* object);

    // The receiver pressed and not yet released, or null.
    static GameObject* pressed();
    // Forgets a pending press (between tests).
    static void Reset();
};

}  // namespace engine::ui
