#pragma once
// A decoded picture in memory: 8-bit RGBA, rows top to bottom, no padding between rows (a row is
// width * 4 bytes), alpha not premultiplied. What the HTTP image GET hands back, what raw images on
// screen show and what the codecs read and write.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::media {

struct Image {
    int width{0};
    int height{0};
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    static constexpr int kChannels = 4;

    bool Empty() const { return width <= 0 || height <= 0; }
    // True when the pixel buffer matches the size (a hand-built Image can get this wrong).
    bool Valid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels;
    }
    const std::uint8_t* Pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * kChannels;
    }
};

}  // namespace engine::media
