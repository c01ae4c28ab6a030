#pragma once
// A texture drawn in the object's rectangle (downloaded pictures, camera frames, saved plays). With
// no texture it draws as an empty (white, tinted) box. uvRect picks the part of the texture shown;
// rotation is the object's own transform rotation.

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    TextureHandle texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
