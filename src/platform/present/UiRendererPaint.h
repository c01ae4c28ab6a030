#pragma once
// The small colour and coordinate helpers that the renderer's frame walk, painters, text layout and
// pixel writer share. Internal to the presenter.

#include "platform/engine/Vector3.h"
#include "platform/ui/Color.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::present::paint {

inline constexpr float kPi = 3.14159265358979f;

inline std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline ui::Color Tint(ui::Color a, ui::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline bool Visible(ui::Color c) { return c.a > 0.002f; }

inline SDL_FPoint ToPixels(Vector2 p, float scale, float height) { return {p.x * scale, height - p.y * scale}; }

}  // namespace engine::present::paint
