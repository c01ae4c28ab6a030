#pragma once
// Sizes a camera preview to its picture: the preview's base width plus a margin, and the height that
// keeps the picture's proportions (plus the same margin). The base width is taken on the first call
// and kept in `baseWidth` (negative until then), so starting a camera again does not widen it.

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

inline void FitPreviewToPicture(GameObject* preview, float& baseWidth, int pictureWidth, int pictureHeight,
                                float margin) {
    if (!preview || pictureWidth <= 0 || pictureHeight <= 0) return;
    auto* rect = preview->GetComponent<RectTransform>();
    if (!rect) return;
    if (baseWidth < 0) baseWidth = rect->size().x;
    const float alto = baseWidth * (static_cast<float>(pictureHeight) / static_cast<float>(pictureWidth));
    rect->SetSize(Vector2{baseWidth + margin, alto + margin});
}

}  // namespace engine::ui
