/*
 * Keeps the fill amount within 0..1; NaN, which std::clamp would pass through, becomes 0.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) { m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine::ui
