#pragma once
// Scales a canvas to the screen from a reference resolution (the game's is 1080 x 1920). Match 0 fits
// the width, 1 the height; values between blend the two in log space, as the engine we mirror does.

#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"

namespace engine::ui {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode{ScaleMode::ScaleWithScreenSize};
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight{0};

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(Vector2 screen) const;
    // The canvas's size in canvas units on that screen.
    Vector2 CanvasSize(Vector2 screen) const;
};

}  // namespace engine::ui
