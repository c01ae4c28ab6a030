#pragma once
// A sprite drawn in the object's rectangle, tinted by colour (alpha included). A filled image shows
// only part of itself: fillAmount (0..1) of it, swept by the fill method (radial from the top,
// clockwise, unless changed).

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite sprite;
    Type type{Type::Simple};
    FillMethod fillMethod{FillMethod::Radial360};
    int fillOrigin{2};  // for radial 360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise{true};
    bool preserveAspect{false};

    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

private:
    float m_fillAmount{1};
};

}  // namespace engine::ui
