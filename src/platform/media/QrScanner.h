#pragma once
// The QR scanner a screen drives: start the camera (a ready notification follows at the next update),
// scan with a read callback, update once per fixed step (it decodes the current picture while a scan
// runs), stop the scan, destroy. One read ends the scan; the screen starts the next one.

#include "platform/media/CameraSource.h"
#include "platform/media/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::media {

class QrScanner {
public:
    // Decoding is costly: a scan looks at every kDecodeEvery-th update (five times a second at 50 Hz).
    static constexpr int kDecodeEvery = 10;

    explicit QrScanner(std::unique_ptr<CameraSource> camera);

    // False when there is no camera or it cannot start.
    bool StartCamera();
    void Scan(std::function<void(const std::string& format, const std::string& text)> onRead);
    void StopScan() { m_onRead = nullptr; }
    bool IsScanning() const { return static_cast<bool>(m_onRead); }
    void Update();
    void Destroy();

    // The camera's picture for the preview, and how far to turn it upright.
    const Image& Texture() const { return m_texture; }
    int RotationDegrees() const { return m_camera ? m_camera->RotationDegrees() : 0; }
    bool IsReady() const { return m_ready; }

    std::function<void()> onReady;

private:
    std::unique_ptr<CameraSource> m_camera;
    std::function<void(const std::string&, const std::string&)> m_onRead;
    Image m_texture;
    bool m_started{false};
    bool m_ready{false};
    int m_updates{0};
};

}  // namespace engine::media
