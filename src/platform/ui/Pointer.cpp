/*
 * Turns pointer positions into handler calls in two steps that share static state. A press
 * hit-tests the canvases, climbs to a receiver, records it with the hit graphic's rectangle,
 * updates the event system and then calls the handlers. A release hit-tests again, takes the
 * recorded press out of the shared state and sends up, then perhaps click, to the recorded
 * receiver. The calls that name an object skip the hit test but use the same press and release
 * steps, so only one press is pending at a time.
 */
#include "platform/ui/Pointer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <exception>
#include <vector>

namespace engine::ui {

namespace {

Ref<GameObject>& Pressed() {
    static Ref<GameObject> pressed;
    return pressed;
}

// Where the pressed graphic stood when the press was hit-tested. Handling the press may move it (the
// selection changes first, and ending a field's edit can slide its panel away); the release is then
// judged against the screen the player pressed on, not the one the press itself rearranged.
struct PressedPlace {
    Ref<GameObject> hit;
    Rect rect;
};

PressedPlace& Place() {
    static PressedPlace place;
    return place;
}

// With no hit, or no rectangle on it, the record is cleared, so an earlier press cannot influence
// the next release.
void RememberPlace(GameObject* hit) {
    const RectTransform* rt = hit ? hit->GetComponent<RectTransform>() : nullptr;
    Place() = rt ? PressedPlace{Ref<GameObject>(hit), rt->WorldRect()} : PressedPlace{};
}

// True when the pressed graphic has moved since its press and `point` lies where it was then.
bool OverWhereItWasPressed(Vector2 point) {
    GameObject* hit = Place().hit.Get();
    if (!hit || !hit->activeInHierarchy()) return false;
    const RectTransform* rt = hit->GetComponent<RectTransform>();
    // If the graphic has not moved, the fresh hit test alone decides, so a panel opened over it
    // prevents the click.
    return rt && rt->WorldRect() != Place().rect && Place().rect.Contains(point);
}

bool IsHitBy(const GameObject* object, Vector2 point) {
    const RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) return false;
    bool target = false;
    for (const Graphic* g : object->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) target = true;
    return target && rt->ContainsWorldPoint(point);
}

// Depth first in drawing order: the last hit is the top-most.
void Search(GameObject* object, Vector2 point, GameObject*& top) {
    // An inactive or removed object hides its whole branch, while a mere miss does not: children
    // may lie outside their parent's rectangle.
    if (!object->activeInHierarchy() || object->isPendingRemoval()) return;
    if (IsHitBy(object, point)) top = object;
    for (int i = 0; i < object->childCount(); ++i) Search(object->GetChild(i), point, top);
}

enum class Kind { Down, Up, Click };

void Deliver(GameObject* receiver, Kind kind, Vector2 point) {
    PointerEventData data{point};
    // Handlers may add or remove components: hold them weakly.
    std::vector<Ref<PointerHandler>> handlers;
    for (PointerHandler* h : receiver->GetComponents<PointerHandler>()) handlers.emplace_back(h);
    for (auto& ref : handlers) {
        PointerHandler* h = ref.Get();
        // Checked at each turn, since an earlier handler may have destroyed or disabled this one.
        if (!h || !h->isActiveAndEnabled()) continue;
        try {
            switch (kind) {
                case Kind::Down:
                    h->OnPointerDown(data);
                    break;
                case Kind::Up:
                    h->OnPointerUp(data);
                    break;
                case Kind::Click:
                    h->OnPointerClick(data);
                    break;
            }
        } catch (const std::exception& e) {
            LogError("ui: pointer handler on {} failed: {}", receiver->name(), e.what());
        } catch (...) {
            LogError("ui: pointer handler on {} failed", receiver->name());
        }
    }
}

// Does not look at the interactable flag: pressing a control that is switched off still selects
// it.
bool IsSelectableReceiver(GameObject* receiver) {
    for (PointerHandler* h : receiver->GetComponents<PointerHandler>())
        if (h->IsSelectable()) return true;
    return false;
}

void Press(GameObject* receiver, Vector2 point) {
    // Recorded first, so listeners run by the selection change and the press already see it as
    // pressed. A null receiver drops the earlier press and clears the selection.
    Pressed() = receiver;
    if (EventSystem* es = EventSystem::current()) {
        es->SetPressedObject(receiver);
        es->SetSelectedGameObject(receiver && IsSelectableReceiver(receiver) ? receiver : nullptr);
    }
    if (receiver) Deliver(receiver, Kind::Down, point);
}

GameObject* Release(GameObject* over, Vector2 point) {
    GameObject* pressed = Pressed().Get();
    // Emptied before any handler runs, so a press started by a handler is not wiped afterwards.
    Pressed() = nullptr;
    if (!pressed || !pressed->activeInHierarchy()) return nullptr;
    Deliver(pressed, Kind::Up, point);
    // The release handler may have deactivated the object; then no click follows.
    if (over != pressed || !pressed->activeInHierarchy()) return nullptr;
    Deliver(pressed, Kind::Click, point);
    return pressed;
}

Vector2 CentreOf(GameObject* object) {
    if (auto* rt = object->GetComponent<RectTransform>()) return rt->WorldCenter();
    Vector3 p = object->transform().position();
    return {p.x, p.y};
}

GameObject* DirectReceiver(GameObject* object, const char* what) {
    if (!object) {
        LogWarning("ui: {} on no object", what);
        return nullptr;
    }
    if (!object->activeInHierarchy()) {
        LogWarning("ui: {} on {}, which is inactive", what, object->name());
        return nullptr;
    }
    GameObject* receiver = Pointer::Receiver(object);
    if (!receiver) LogWarning("ui: {} on {}, which has no pointer handler", what, object->name());
    return receiver;
}

}  // namespace

GameObject* Pointer::Raycast(Vector2 point) {
    GameObject* top = nullptr;
    for (Canvas* canvas : Canvas::RootCanvases())
        if (canvas->renderMode != Canvas::RenderMode::WorldSpace) Search(canvas->gameObject(), point, top);
    return top;
}

// An object counts only while a handler on it is active and enabled; otherwise the climb goes on
// to its parent.
GameObject* Pointer::Receiver(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (PointerHandler* h : o->GetComponents<PointerHandler>())
            if (h->isActiveAndEnabled()) return o;
    return nullptr;
}

GameObject* Pointer::Down(Vector2 point) {
    GameObject* hit = Raycast(point);
    GameObject* receiver = Receiver(hit);
    // Taken before Press, whose handlers may move the graphic. It keeps the graphic that was hit,
    // such as a label, not the receiver above it.
    RememberPlace(receiver ? hit : nullptr);
    Press(receiver, point);
    return receiver;
}

GameObject* Pointer::Up(Vector2 point) {
    GameObject* over = Receiver(Raycast(point));
    GameObject* pressed = Pressed().Get();
    // Example: a graphic pressed at x 150 spans 100 to 200, then slides sideways to 300 to 400; a
    // release at the same point still counts as over it.
    if (over != pressed && pressed && OverWhereItWasPressed(point)) over = pressed;
    Place() = {};
    return Release(over, point);
}

GameObject* Pointer::Tap(Vector2 point) {
    Down(point);
    return Up(point);
}

bool Pointer::DownOn(GameObject* object) {
    GameObject* receiver = DirectReceiver(object, "press");
    if (!receiver) return false;
    Place() = {};
    Press(receiver, CentreOf(receiver));
    return true;
}

bool Pointer::UpOn(GameObject* object) {
    GameObject* receiver = DirectReceiver(object, "release");
    if (!receiver) return false;
    if (Pressed().Get() != receiver) {
        // A release with no press of its own: the receiver still hears it, but no click follows.
        Pressed() = nullptr;
        Deliver(receiver, Kind::Up, CentreOf(receiver));
        return true;
    }
    Release(receiver, CentreOf(receiver));
    return true;
}

// False also when the press itself deactivated the object, since the release looks up the receiver
// again.
bool Pointer::ClickOn(GameObject* object) {
    if (!DownOn(object)) return false;
    return UpOn(object);
}

GameObject* Pointer::pressed() { return Pressed().Get(); }

void Pointer::Reset() {
    Pressed() = nullptr;
    Place() = {};
}

}  // namespace engine::ui
