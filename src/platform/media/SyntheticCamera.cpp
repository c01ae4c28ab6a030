/*
 * Serves one stored RGBA picture as the camera's frame while running. The Show methods replace
 * that picture at any time, running or not, and Start and Stop only flip the flag that Frame()
 * checks.
 */
#include "platform/media/SyntheticCamera.h"

#include "platform/engine/Log.h"

#include <algorithm>

namespace engine::media {

// At least one pixel each way keeps the division by width in ShowColourBars valid.
SyntheticCamera::SyntheticCamera(int width, int height) {
    m_picture.width = std::clamp(width, 1, 4096);
    m_picture.height = std::clamp(height, 1, 4096);
    ShowColourBars();
}

bool SyntheticCamera::Start() {
    m_running = true;
    return true;
}

// Returns a copy, so a later Show call does not alter a frame already handed out; a stopped camera
// gives an empty Image.
Image SyntheticCamera::Frame() { return m_running ? m_picture : Image{}; }

void SyntheticCamera::ShowColourBars() {
    static constexpr std::array<std::array<std::uint8_t, 3>, 8> kBars = {{{255, 255, 255},
                                                                          {255, 255, 0},
                                                                          {0, 255, 255},
                                                                          {0, 255, 0},
                                                                          {255, 0, 255},
                                                                          {255, 0, 0},
                                                                          {0, 0, 255},
                                                                          {0, 0, 0}}};
    Image& p = m_picture;
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Scales x to a bar index from 0 to 7. At width 640 each bar is 80 pixels wide: x = 79
            // gives 632 / 640 = 0, x = 80 gives 1, and x = 639 gives 7.
            const auto& bar = kBars[static_cast<std::size_t>(x * 8 / p.width)];
            std::uint8_t* px = p.pixels.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
            px[0] = bar[0];
            px[1] = bar[1];
            px[2] = bar[2];
            px[3] = 255;
        }
}

// Fills the current size, which is that of the last picture shown, and takes alpha as given.
void SyntheticCamera::ShowSolid(std::array<std::uint8_t, 4> rgba) {
    Image& p = m_picture;
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    for (std::size_t i = 0; i < p.pixels.size(); i += 4)
        std::copy(rgba.begin(), rgba.end(), p.pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

void SyntheticCamera::ShowPicture(Image picture) {
    if (!picture.Valid()) {
        LogWarning("camera: picture of {}x{} is not valid, ignored", picture.width, picture.height);
        return;
    }
    m_picture = std::move(picture);
}

}  // namespace engine::media
