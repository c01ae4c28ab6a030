/*
 * Keeps a list of enabled canvases and fits the root ones to the screen. Enabling a canvas
 * registers and places it, and LateUpdate places it again, so screen or scaler changes are picked
 * up. RootCanvases filters and sorts that list on each call.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

std::vector<Ref<Canvas>>& Canvas::Registry() {
    static std::vector<Ref<Canvas>> registry;
    return registry;
}

Vector2 Canvas::ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

Vector2 Canvas::ScreenCanvasSize() {
    // A default-constructed scaler on no object supplies the reference resolution and match.
    CanvasScaler reference;
    return reference.CanvasSize(ScreenSize());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas::OwnParts& Canvas::Parts() const {
    const GameObject* o = gameObject();
    // The cached pointers are raw, so they hold only while the object's component version is
    // unchanged.
    if (!m_parts.known || m_parts.version != o->componentsVersion()) {
        m_parts.known = true;
        m_parts.version = o->componentsVersion();
        m_parts.scaler = o->GetComponent<CanvasScaler>();
        m_parts.rect = o->GetComponent<RectTransform>();
    }
    return m_parts;
}

float Canvas::scaleFactor() const {
    if (auto* scaler = Parts().scaler) return scaler->ScaleFactor(ScreenSize());
    return 1;
}

Vector2 Canvas::RootSize() const {
    if (auto* scaler = Parts().scaler) return scaler->CanvasSize(ScreenSize());
    return ScreenSize();
}

// A nested canvas takes its own rect's size; without a rect it falls back to the root calculation.
Vector2 Canvas::size() const {
    if (!isRootCanvas()) {
        if (auto* rt = Parts().rect) return rt->size();
    }
    return RootSize();
}

void Canvas::Refresh() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    Vector2 s = RootSize();
    Transform& t = transform();
    // With the pivot centred, half the size puts the lower-left corner at the origin: 1080 x 1920
    // gives (540, 960). The z set by the scene is kept.
    t.localPosition = {s.x / 2, s.y / 2, t.localPosition.z};
    t.localRotationZ = 0;
    t.localScale = {1, 1, 1};
    if (auto* rt = Parts().rect) rt->pivot = {0.5f, 0.5f};
}

void Canvas::OnEnable() {
    auto& registry = Registry();
    // Dropping the old entry before appending prevents duplicates and moves a re-enabled canvas to
    // the end; dead references go too.
    std::erase_if(registry, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
    registry.emplace_back(this);
    Refresh();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

void Canvas::LateUpdate() { Refresh(); }

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (const auto& ref : Registry())
        if (Canvas* c = ref.Get();
            c && c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject()->isPendingRemoval())
            roots.push_back(c);
    // Stability keeps enable order on ties: A, B, C with orders 5, 0, 5 come out as B, A, C.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

}  // namespace engine::ui
