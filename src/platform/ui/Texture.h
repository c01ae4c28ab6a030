#pragma once
// A texture: RGBA pixels, 4 bytes a pixel, rows from the top. Shared by handle so a raw image, a
// download and a screen capture can hold the same pixels; header-only so any module can produce one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

struct Texture {
    int width{0};
    int height{0};
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    std::string name;

    bool IsValid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

using TextureHandle = std::shared_ptr<Texture>;

}  // namespace engine::ui
