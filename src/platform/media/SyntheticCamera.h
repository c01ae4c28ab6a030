#pragma once
// A camera without hardware: colour bars, one solid colour, or a picture a test puts in front of it
// (a QR code, say).

#include "platform/media/CameraSource.h"

#include <array>
#include <cstdint>

namespace engine::media {

class SyntheticCamera : public CameraSource {
public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    SyntheticCamera(int width = kDefaultWidth, int height = kDefaultHeight);

    bool Start() override;
    void Stop() override { m_running = false; }
    bool IsRunning() const override { return m_running; }
    Image Frame() override;

    void ShowColourBars();
    void ShowSolid(std::array<std::uint8_t, 4> rgba);
    // The picture, as it is (its own size).
    void ShowPicture(Image picture);

private:
    bool m_running{false};
    Image m_picture;
};

}  // namespace engine::media
