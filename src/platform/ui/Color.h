#pragma once
// An RGBA colour with components from 0 to 1, as controls and sprites carry it.

#include <cstdint>

namespace engine::ui {

struct Color {
    float r{1};
    float g{1};
    float b{1};
    float a{1};

    // From 0-255 components (the form scene colours are usually written in).
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace engine::ui
