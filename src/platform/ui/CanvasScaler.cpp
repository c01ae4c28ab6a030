/*
 * Computes pixels per canvas unit for a screen and divides by it to get the canvas size.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return 1;
    // Keeps zero and negative sizes out of the logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // A 2160 x 1920 screen at match 0.5 has logs 1 and 0, blended to 0.5, so the scale is about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 CanvasScaler::CanvasSize(Vector2 screen) const {
    float scale = ScaleFactor(screen);
    return {screen.x / scale, screen.y / scale};
}

}  // namespace engine::ui
