#pragma once
// A surface that UI is drawn on. A root canvas (one with no canvas above it) covers the screen: it
// sizes itself from the screen and its CanvasScaler (when the object has one) and places itself so
// that world space below it is canvas units from the lower-left corner. Enabled root canvases are
// what pointer hit tests search, in drawing order: by sortingOrder, then by the order they were
// enabled; inside a canvas later siblings and children draw over earlier ones.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

class CanvasScaler;
class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode{RenderMode::ScreenSpaceOverlay};
    int sortingOrder{0};

    bool isRootCanvas() const;
    // The canvas's size in canvas units (the screen through the scaler for a root canvas).
    Vector2 size() const;
    float scaleFactor() const;
    // Places a root canvas on the screen again (after a resolution change; also done every frame).
    void Refresh();

    // The screen's size (engine::Screen) in pixels.
    static Vector2 ScreenSize();
    // What a UI object outside any canvas is laid out in: the screen at the reference scale.
    static Vector2 ScreenCanvasSize();
    // Enabled root canvases in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The object's own scaler and rect transform, looked up again only when its components change:
    // a root canvas is placed every frame. A copy of the canvas looks them up on its own object.
    struct OwnParts {
        OwnParts() = default;
        OwnParts(const OwnParts&) {}
        OwnParts& operator=(const OwnParts&) { return *this; }
        bool known{false};
        std::uint64_t version{0};
        CanvasScaler* scaler{nullptr};
        RectTransform* rect{nullptr};
    };
    const OwnParts& Parts() const;
    Vector2 RootSize() const;

    static std::vector<Ref<Canvas>>& Registry();
    mutable OwnParts m_parts;
};

}  // namespace engine::ui
