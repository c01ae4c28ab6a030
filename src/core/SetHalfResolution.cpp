/*
 * Rescales the current screen size once at start: at factor 0.5, a side of 1125 becomes 563.
 */
#include "core/SetHalfResolution.h"

#include "platform/engine/Screen.h"

#include <cmath>

namespace karuvel {

void SetHalfResolution::Start() {
    const int width = static_cast<int>(std::ceil(engine::Screen::width() * factor));
    const int height = static_cast<int>(std::ceil(engine::Screen::height() * factor));
    engine::Screen::SetResolution(width, height, true);
}

}  // namespace karuvel
