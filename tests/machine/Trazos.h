#pragma once
// Counting what a frame draws over a plain background, for the machine's screenshot tests.

#include "platform/media/Image.h"
#include "platform/ui/Rect.h"

#include <algorithm>
#include <cstdlib>

namespace karuvel::test {

// Pixels of a canvas rectangle far from the colour of its lower-left corner: what is drawn over a plain
// background (text strokes). The frame has one pixel per canvas unit and its rows run top down.
inline int Trazos(const engine::media::Image& img, engine::ui::Rect r) {
    const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(img.width, static_cast<int>(r.xMax()));
    const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(img.height, static_cast<int>(r.yMax()));
    if (x0 >= x1 || y0 >= y1) return 0;
    const auto* fondo = img.Pixel(x0, img.height - 1 - y0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = img.Pixel(x, img.height - 1 - y);
            n += std::abs(p[0] - fondo[0]) + std::abs(p[1] - fondo[1]) + std::abs(p[2] - fondo[2]) > 150 ? 1 : 0;
        }
    return n;
}

}  // namespace karuvel::test
