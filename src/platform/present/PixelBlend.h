#pragma once
// Blending one colour over a row of frame pixels, the loop under every see-through fill: a dimmed
// screen behind a message covers the whole frame, so this runs over millions of pixels in one frame.

#include <cstdint>

namespace engine::present {

// Each of `count` ARGB8888 pixels from `row` becomes `rgb` (0xRRGGBB) at `alpha` (1 to 254) over it,
// each channel (c * alpha + d * (255 - alpha)) / 255 rounded down, and opaque.
void BlendSolidRow(std::uint32_t* row, int count, std::uint32_t rgb, std::uint32_t alpha);

// The same through a coverage mask (a shape's anti-aliased edge): pixel i takes the colour at
// mask[i] * alpha / 255 (rounded down, alpha 1 to 255) as above; where that is 0 the pixel is left
// as it was, alpha byte included.
void BlendMaskedRow(std::uint32_t* row, const std::uint8_t* mask, int count, std::uint32_t rgb, std::uint32_t alpha);

}  // namespace engine::present
